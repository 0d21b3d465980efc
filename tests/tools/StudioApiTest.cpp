// The teacher studio through the real `camins-tool serve --studio`: what a request without the
// key, a hostile upload, a stale tab or a bad spreadsheet row may change (nothing), and what
// publishing and restoring write byte for byte.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "engine/formats/ImageHeader.h"
#include "support/Fixtures.h"

namespace camins {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using test::RunningTool;
using test::RunTool;
using test::TempDir;

// Every file under a folder, hidden ones included, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    // Names are relative to the root, so a snapshot holds no temporary path and two of them can be
    // compared with ==.
    std::string name = e.path().lexically_relative(root).string();
    if (e.is_directory()) {
      // A folder gets an entry of its own, marked by the slash, so even an empty folder left
      // behind makes two snapshots differ.
      out[name + "/"] = "";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      out[name] = s.str();
    }
  }
  return out;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A studio on a free port over an empty served folder, its key in a folder of its own.
class Studio {
 public:
  // The tool starts first and its first line gives the port the client connects to, so the
  // constructor returns only once the server has announced itself.
  explicit Studio(bool studio = true)
      : tool_(Args(studio)), client_("127.0.0.1", Port(tool_.FirstLine())) {
    client_.set_read_timeout(60, 0);
    // A body refused unread is cut off: a write into the closed socket must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    // ReadLine waits for a line or the end of the output, so the second line is asked for only
    // when the studio is on.
    if (studio) {
      std::string line = tool_.ReadLine();
      // The link ends in "#key=" and the key; skipping those 5 characters leaves the key alone.
      // Without the marker the key stays empty, and Send then leaves the header out.
      std::size_t at = line.find("#key=");
      link = line;
      if (at != std::string::npos) key = line.substr(at + 5);
    }
  }

  // An empty key sends no key header at all, which is how a missing key is told apart from a wrong
  // one. A method other than GET or PUT goes out as a POST, and a GET drops the body.
  httplib::Result Send(const std::string& method, const std::string& path, const std::string& body,
                       const std::string& withKey) {
    httplib::Headers headers;
    if (!withKey.empty()) headers.emplace("X-Camins-Key", withKey);
    if (method == "GET") return client_.Get(path, headers);
    if (method == "PUT") return client_.Put(path, headers, body, "application/json");
    return client_.Post(path, headers, body, "application/json");
  }
  // Sends with the studio's own key. A null body goes out as an empty one, and a lost connection
  // returns a null value. A wrong status is recorded but does not stop the test, and a reply that
  // is not JSON comes back as a discarded value instead of an exception.
  Json Call(const std::string& method, const std::string& path, const Json& body, int expected) {
    httplib::Result r = Send(method, path, body.is_null() ? "" : body.dump(), key);
    EXPECT_TRUE(r) << method << " " << path;
    if (!r) return {};
    EXPECT_EQ(r->status, expected) << method << " " << path << ": " << r->body;
    return Json::parse(r->body, nullptr, false);
  }
  // Posts the raw bytes to module 0, with the kind of upload as the last part of the path. Send
  // labels them application/json whatever they are, so these tests rely on the bytes being judged
  // and not the content type.
  Json Upload(const std::string& what, const std::string& bytes, int expected) {
    httplib::Result r = Send("POST", "/studio/api/upload/0/" + what, bytes, key);
    EXPECT_TRUE(r);
    if (!r) return {};
    EXPECT_EQ(r->status, expected) << what << ": " << r->body;
    return Json::parse(r->body, nullptr, false);
  }

  // Canonical, so that symbolic links in the temporary path are resolved before tests build paths
  // on it.
  fs::path Served() const { return fs::canonical(served_.Path()); }
  // Kept outside the served folder, because the tool refuses to start with its key file inside it.
  fs::path KeyFile() const { return keys_.Path() / "studio-key"; }

  std::string key;
  std::string link;

 private:
  // Port 0 lets the system pick a free port, so tests can run side by side; the real number has to
  // be read back from the first line of output.
  std::vector<std::string> Args(bool studio) {
    std::vector<std::string> a = {"serve", served_.Path().string(), "--port", "0"};
    if (studio) a.insert(a.end(), {"--studio", "--studio-key-file", KeyFile().string()});
    return a;
  }
  static int Port(const std::string& firstLine) {
    std::string head = firstLine.substr(0, firstLine.find("/ ("));
    return std::atoi(head.c_str() + head.rfind(':') + 1);
  }

  // The order of these members matters. The folders must exist before the tool is given their
  // paths, and the tool must have printed its port before the client is built. Destruction runs
  // backwards, so the server has ended before its folders are removed.
  TempDir served_;
  TempDir keys_;
  RunningTool tool_;
  httplib::Client client_;
};

// The array of quizzes alone, without the object around it. The tests below index into it: they
// need at least six quizzes, and in quiz 3, question 1, answer 1 has to be the only right one.
Json GoodContent() {
  return Json::parse(test::ReadFixtureText("content/e2e-quizes.json"))["quizes"];
}

// Builds a PNG whose header claims a chosen size while almost no data follows. Numbers are
// big-endian, so 300 becomes 00 00 01 2C. The ten bytes of 'x' in IDAT are not a zlib stream, so a
// reader that goes past the header cannot decode them.
std::string PngClaiming(std::uint32_t w, std::uint32_t h) {
  auto be = [](std::uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  // The signature and an IHDR chunk (its CRC left wrong: the header is all that is read).
  return std::string("\x89PNG\r\n\x1a\n", 8) + be(13) + "IHDR" + be(w) + be(h) +
         std::string("\x08\x06\x00\x00\x00", 5) + be(0) + be(10) + "IDAT" + std::string(10, 'x');
}

TEST(StudioApi, KeyIsMadeOnceKeptPrivateAndNeverInTheServedFolder) {
  std::string first;
  fs::path keyFile;
  {
    // The inner scope stops this server and removes its folders before the second run below.
    Studio studio;
    ASSERT_EQ(studio.key.size(), 64u) << studio.link;
    EXPECT_NE(studio.link.find("http://127.0.0.1:"), std::string::npos);
    EXPECT_NE(studio.link.find("/studio/#key="), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat(studio.KeyFile().c_str(), &info), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    first = ReadFile(studio.KeyFile());
    EXPECT_EQ(first, studio.key + "\n");
  }
  TempDir served;
  // RunTool waits for the process to end, so this works only because the tool refuses and exits
  // instead of serving.
  test::ProgramResult inside = RunTool({"serve", served.Path().string(), "--port", "0", "--studio",
                                        "--studio-key-file", served.File("key")});
  EXPECT_EQ(inside.status, 1);
  EXPECT_NE(inside.err.find("served folder"), std::string::npos) << inside.err;
  // The refusal has to come before the key is written, not after.
  EXPECT_FALSE(fs::exists(served.File("key")));
}

TEST(StudioApi, AWrongOrMissingKeyChangesNothing) {
  Studio studio;
  // A draft exists before the snapshot, so the requests below have something they could overwrite,
  // publish or read.
  studio.Call("POST", "/studio/api/modules/0/start", {{"from", "empty"}}, 201);
  const auto before = Tree(studio.Served());
  std::string wrong = studio.key;
  // Swaps one digit for another that surely differs: an 'a' becomes 'b', anything else becomes
  // 'a'. The length stays right, so a check of the length alone would not catch it.
  wrong[10] = wrong[10] == 'a' ? 'b' : 'a';
  // Well-formed and carrying the current version 1, so the key is the one thing wrong with the
  // request.
  Json draft = {{"version", 1}, {"quizes", GoodContent()}};
  struct Request {
    std::string method, path, body;
  } requests[] = {
      {"PUT", "/studio/api/modules/0/draft", draft.dump()},
      {"POST", "/studio/api/modules/0/start", R"({"from": "default", "replace": true})"},
      {"POST", "/studio/api/modules/0/publish", R"({"version": 1})"},
      {"POST", "/studio/api/modules/0/restore", R"({"id": 1})"},
      {"POST", "/studio/api/upload/0/picture", ReadFile(test::FixturePath("pictures/green.jpg"))},
      {"POST", "/studio/api/modules/0/speak", R"({"text": "Hola", "theme": 0})"},
      {"GET", "/studio/api/modules/0/draft", ""},
  };
  // Missing, wrong in one digit, cut short, and the right one with more after it.
  for (const std::string& key :
       {std::string(), wrong, studio.key.substr(0, 63), studio.key + "0"}) {
    for (const Request& r : requests) {
      httplib::Result res = studio.Send(r.method, r.path, r.body, key);
      ASSERT_TRUE(res) << r.path;
      // Up to the fifth wrong key a 401; after that the sender is made to wait.
      EXPECT_TRUE(res->status == 401 || res->status == 429) << r.path << " " << res->status;
    }
  }
  // Compared once after all 28 requests (7 requests with 4 keys each), so a change made by one of
  // them shows here without saying which.
  EXPECT_EQ(Tree(studio.Served()), before);
}

TEST(StudioApi, RepeatedWrongKeysAreSlowedDown) {
  Studio studio;
  // Five wrong keys are each answered with 401; the sixth request, just below, is the first to be
  // told to wait.
  for (int i = 0; i < 5; ++i)
    ASSERT_EQ(studio.Send("GET", "/studio/api/modules", "", "0")->status, 401);
  httplib::Result slowed = studio.Send("GET", "/studio/api/modules", "", "0");
  ASSERT_TRUE(slowed);
  EXPECT_EQ(slowed->status, 429);
  EXPECT_FALSE(slowed->get_header_value("Retry-After").empty());
  // While the wait lasts even the right key is not looked at, so guessing cannot go faster.
  EXPECT_EQ(studio.Send("GET", "/studio/api/modules", "", studio.key)->status, 429);
}

TEST(StudioApi, WithoutStudioNothingIsServedOrWritten) {
  Studio plain(false);
  const auto before = Tree(plain.Served());
  // With the studio off its pages are simply not found, while POST and PUT get 405 because the
  // plain server does not take those methods here.
  EXPECT_EQ(plain.Send("GET", "/studio/", "", "")->status, 404);
  EXPECT_EQ(plain.Send("GET", "/studio/api/modules", "", "x")->status, 404);
  EXPECT_EQ(plain.Send("POST", "/studio/api/modules/0/start", R"({"from":"empty"})", "x")->status,
            405);
  EXPECT_EQ(plain.Send("PUT", "/studio/api/modules/0/draft", "{}", "x")->status, 405);
  EXPECT_EQ(Tree(plain.Served()), before);
  // The key path was never passed to the tool, so nothing may appear there either.
  EXPECT_FALSE(fs::exists(plain.KeyFile()));
}

TEST(StudioApi, PicturesAreCheckedByTheirBytesAndScaledDown) {
  Studio studio;
  const auto before = Tree(studio.Served());
  // Each case is sent to the same picture address and must leave the folder as it was. The 300 x
  // 200 header claims an ordinary size, so that refusal has to come from what follows the size.
  struct Case {
    const char* what;
    std::string bytes;
    int status;
  } refused[] = {
      {"text named nothing in particular", "<svg xmlns='http://www.w3.org/2000/svg'/>", 422},
      {"a GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", 422},
      {"100000 x 100000 claimed", PngClaiming(100000, 100000), 422},
      {"8193 x 10 claimed", PngClaiming(8193, 10), 422},
      {"a sane header over garbage", PngClaiming(300, 200), 422},
      {"more than the upload cap", std::string(17 * 1024 * 1024, 'x'), 413},
      {"an MP3 sent as a picture", ReadFile(test::FixturePath("audio/tone.mp3")), 422},
  };
  for (const Case& c : refused) {
    httplib::Result r = studio.Send("POST", "/studio/api/upload/0/picture", c.bytes, studio.key);
    if (c.status == 413 && !r) continue;  // refused unread: the connection may close first
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
    // Checked inside the loop, so a leftover file is blamed on the upload that made it.
    EXPECT_EQ(Tree(studio.Served()), before) << c.what;
  }
  // A picture larger than the game draws comes back at most 1024 pixels on its longest side.
  Json big = studio.Upload(
      "picture", ReadFile(fs::path(CAMINS_ASSETS_DIR) / "pictures/map/grounds/ground-coast.png"),
      201);
  ASSERT_TRUE(big.contains("address")) << big;
  std::string address = big["address"];
  // Module 0 keeps its files under cicle-inicial/. The address is relative to the served folder,
  // so it can be appended to Served() to find the stored file.
  EXPECT_EQ(address.rfind("cicle-inicial/pictures/studio-", 0), 0u) << address;
  // Measured from the file on disk, not from the numbers in the reply.
  std::optional<ImageHeader> header = ImageHeader::Read(ReadFile(studio.Served() / address));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->format, PictureFormat::Png);
  EXPECT_EQ(header->width, 1024);
  EXPECT_EQ(header->height, 688);
  // A photo stays a JPEG, turned upright when its camera says it was held on its side.
  std::string jpeg = ReadFile(test::FixturePath("pictures/green.jpg"));  // 32 x 16
  Json photo = studio.Upload("picture", jpeg, 201);
  EXPECT_NE(photo.value("address", "").find(".jpg"), std::string::npos) << photo;
  // Already under 1024 pixels, so the width must stay 32: small pictures are not enlarged.
  EXPECT_EQ(photo["width"], 32);
  // An APP1 segment with a little-endian TIFF whose one entry is Orientation = 6.
  const unsigned char kExif[] = {0xFF, 0xE1, 0x00, 0x22,              // APP1, 34 bytes
                                 'E',  'x',  'i',  'f',  0, 0,        // its name
                                 'I',  'I',  0x2A, 0,    8, 0, 0, 0,  // TIFF, IFD at 8
                                 1,    0,                             // one entry:
                                 0x12, 0x01, 3,    0,    1, 0, 0, 0,  // Orientation, SHORT
                                 6,    0,    0,    0,                 // 6: turn right
                                 0,    0,    0,    0};                // no next IFD
  std::string exif(reinterpret_cast<const char*>(kExif), sizeof kExif);
  // The first two bytes of a JPEG are its start marker, FF D8. The segment goes straight after
  // them, ahead of the picture's own segments.
  Json turned = studio.Upload("picture", jpeg.substr(0, 2) + exif + jpeg.substr(2), 201);
  // A quarter turn swaps the sides, 32 x 16 to 16 x 32, which shows that the pixels were turned
  // and not just the tag copied.
  EXPECT_EQ(turned["width"], 16) << turned;
  EXPECT_EQ(turned["height"], 32) << turned;
}

TEST(StudioApi, SoundsMustBeMp3) {
  Studio studio;
  const auto before = Tree(studio.Served());
  // A tag with no audio behind it, a picture, and the first two bytes of a frame with nothing
  // after them. The lengths 17 and 2 are given because a zero byte would otherwise end the string
  // early: 10 bytes of ID3 header and 7 of "garbage" make 17.
  for (const std::string& bytes :
       {std::string("ID3\x03\x00\x00\x00\x00\x00\x00garbage", 17),
        ReadFile(test::FixturePath("pictures/green.jpg")), std::string("\xFF\xFB", 2)}) {
    studio.Upload("sound", bytes, 422);
    EXPECT_EQ(Tree(studio.Served()), before);
  }
  Json ok = studio.Upload("sound", ReadFile(test::FixturePath("audio/tone.mp3")), 201);
  // If the reply has no address, "-" names a file that does not exist, so the check fails and
  // prints the reply.
  EXPECT_TRUE(fs::is_regular_file(studio.Served() / ok.value("address", "-"))) << ok;
}

// A second of a 440 Hz tone as a browser's recording: 16-bit mono PCM.
std::string Recording(int rate, int seconds) {
  // Writes the lowest n bytes of v, lowest first, as WAV wants: le(16000, 4) gives 80 3E 00 00.
  auto le = [](std::uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char(v >> (8 * i));
    return s;
  };
  std::string samples;
  // One 16-bit sample per step, swinging between -8000 and 8000. Going through int16_t and then
  // uint16_t keeps the two's complement bits of negative samples, which le then writes as 2 bytes.
  for (int i = 0; i < rate * seconds; ++i)
    samples += le(static_cast<std::uint16_t>(
                      static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate))),
                  2);
  // The header is 44 bytes, and the RIFF size leaves out the first 8, hence 36 plus the samples.
  // One second at 48000 Hz is 96000 bytes of samples and a RIFF size of 96036. The fields after
  // "fmt " are PCM, one channel, the rate, bytes per second, 2 bytes per sample and 16 bits.
  return "RIFF" + le(36 + static_cast<std::uint32_t>(samples.size()), 4) + "WAVEfmt " + le(16, 4) +
         le(1, 2) + le(1, 2) + le(rate, 4) + le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" +
         le(static_cast<std::uint32_t>(samples.size()), 4) + samples;
}

TEST(StudioApi, ARecordingIsStoredAsMp3) {
  Studio studio;
  const auto before = Tree(studio.Served());
  std::string eightBit = Recording(16000, 1);
  // Offset 34 is 12 bytes of RIFF header, 8 of chunk name and size, then 14 of format fields. The
  // low byte of 16 becomes 8 while the other fields still describe 16-bit sound.
  eightBit[34] = 8;  // bits per sample
  studio.Upload("recording", eightBit, 422);
  studio.Upload("recording", Recording(8000, 121), 422);  // longer than two minutes
  // The same file is accepted as a "sound" upload; the recording address takes WAV and refuses it.
  studio.Upload("recording", ReadFile(test::FixturePath("audio/tone.mp3")), 422);
  EXPECT_EQ(Tree(studio.Served()), before);
  Json ok = studio.Upload("recording", Recording(48000, 1), 201);
  std::string mp3 = ReadFile(studio.Served() / ok.value("address", "-"));
  ASSERT_GT(mp3.size(), 1000u) << ok;
  // An MP3 starts either with a frame, whose first byte is 0xFF, or with an ID3 tag. The cast
  // matters because a plain char may be signed and would then never equal 0xFF.
  EXPECT_EQ(static_cast<unsigned char>(mp3[0]) == 0xFF || mp3.rfind("ID3", 0) == 0, true);
}

TEST(StudioApi, AStaleDraftIsRefusedAndTheNewerOneKept) {
  Studio studio;
  Json started = studio.Call("POST", "/studio/api/modules/0/start", {{"from", "empty"}}, 201);
  ASSERT_EQ(started["version"], 1);
  Json content = GoodContent();
  // A save names the version it was based on. Naming the current one, 1, is accepted and moves the
  // draft to 2.
  Json saved =
      studio.Call("PUT", "/studio/api/modules/0/draft", {{"version", 1}, {"quizes", content}}, 200);
  EXPECT_EQ(saved["version"], 2);
  EXPECT_TRUE(saved["problems"].empty()) << saved["problems"];
  // The other tab still holds version 1.
  Json other = content;
  other[0]["title"] = "de l'altra pestanya";
  Json refused =
      studio.Call("PUT", "/studio/api/modules/0/draft", {{"version", 1}, {"quizes", other}}, 409);
  // The refusal reports the version now in force, so the stale tab can learn how far behind it is.
  EXPECT_EQ(refused["version"], 2);
  Json now = studio.Call("GET", "/studio/api/modules/0/draft", nullptr, 200);
  EXPECT_EQ(now["version"], 2);
  // The version alone would not show an overwrite that kept the number, so the title is compared
  // too.
  EXPECT_EQ(now["quizes"][0]["title"], content[0]["title"]);
  // Publishing what the tab has not seen is refused too.
  studio.Call("POST", "/studio/api/modules/0/publish", {{"version", 1}}, 409);
  EXPECT_FALSE(fs::exists(studio.Served() / "cicle-inicial/quizes.txt"));
}

TEST(StudioApi, ProblemsArePlacedAndBlockPublishing) {
  Studio studio;
  studio.Call("POST", "/studio/api/modules/0/start", {{"from", "empty"}}, 201);
  Json content = GoodContent();
  // Two faults of different kinds: one belongs to a whole question, the other to a single answer.
  content[3]["questions"][1]["answers"][1]["correct"] = 0;  // no right answer left
  content[5]["questions"][0]["answers"][2]["text"] = "";
  Json saved =
      studio.Call("PUT", "/studio/api/modules/0/draft", {{"version", 1}, {"quizes", content}}, 200);
  // Each problem becomes "quiz/question/answer/field", counted from 0. A missing right answer is
  // nobody's in particular, so its answer is -1: "3/1/-1/correct". The set makes the order of the
  // reports irrelevant.
  std::set<std::string> where;
  for (const Json& p : saved["problems"])
    where.insert(std::to_string(p["quiz"].get<int>()) + "/" +
                 std::to_string(p["question"].get<int>()) + "/" +
                 std::to_string(p["answer"].get<int>()) + "/" + p["field"].get<std::string>());
  EXPECT_EQ(where, (std::set<std::string>{"3/1/-1/correct", "5/0/2/text"})) << saved["problems"];
  // Version 2 is the current one, so this cannot be the conflict of a stale tab: the problems
  // themselves block it. The save above still succeeded, so unfinished work can be kept but not
  // published.
  Json refused = studio.Call("POST", "/studio/api/modules/0/publish", {{"version", 2}}, 422);
  EXPECT_EQ(refused["problems"].size(), saved["problems"].size());
  EXPECT_FALSE(fs::exists(studio.Served() / "cicle-inicial/quizes.txt"));
  // The same rules as `content check`: the page asks the checker, not a copy of it.
  Json checked = studio.Call("POST", "/studio/api/check", {{"quizes", content}}, 200);
  EXPECT_EQ(checked["problems"], saved["problems"]);
}

TEST(StudioApi, PublishKeepsTwentyVersionsAndARestoreIsByteForByte) {
  Studio studio;
  studio.Call("POST", "/studio/api/modules/0/start", {{"from", "empty"}}, 201);
  const fs::path served = studio.Served() / "cicle-inicial/quizes.txt";
  Json content = GoodContent();
  // Handed from step to step: a save must name the version before it, and both the publish and the
  // next save use the number it returns.
  std::int64_t version = 1;
  std::vector<std::string> published;
  for (int n = 1; n <= 22; ++n) {
    // A different title each round makes each published file different, so the byte comparisons
    // below can tell the versions apart.
    content[0]["title"] = "Edició " + std::to_string(n);
    version = studio.Call("PUT", "/studio/api/modules/0/draft",
                          {{"version", version}, {"quizes", content}}, 200)["version"];
    Json done = studio.Call("POST", "/studio/api/modules/0/publish", {{"version", version}}, 200);
    EXPECT_EQ(done["published"], n);
    // Entry n - 1 holds the bytes of version n, so published[4] is version 5.
    published.push_back(ReadFile(served));
  }
  // The game reads the published file as the content tool does.
  test::ProgramResult split = RunTool({"content", "split", served.string()});
  ASSERT_EQ(split.status, 0) << split.err;
  EXPECT_NE(split.out.find("Edició 22"), std::string::npos);

  Json versions = studio.Call("GET", "/studio/api/modules/0/versions", nullptr, 200)["versions"];
  ASSERT_EQ(versions.size(), 20u);
  // Of 22 publications the newest 20 are kept, so 1 and 2 are gone and the list runs from 3 to 22,
  // oldest first.
  EXPECT_EQ(versions.front()["id"], 3);
  EXPECT_EQ(versions.back()["id"], 22);
  EXPECT_TRUE(versions.back()["current"]);

  Json restored = studio.Call("POST", "/studio/api/modules/0/restore", {{"id", 5}}, 200);
  EXPECT_EQ(ReadFile(served), published[4]);
  // The draft is replaced as well as the served file, so the teacher goes on editing from the
  // restored version.
  EXPECT_EQ(restored["quizes"][0]["title"], "Edició 5");
  versions = studio.Call("GET", "/studio/api/modules/0/versions", nullptr, 200)["versions"];
  // The current mark has to move to version 5 and be taken off all the others, version 22
  // included.
  for (const Json& v : versions) EXPECT_EQ(v["current"].get<bool>(), v["id"] == 5) << v;
  studio.Call("POST", "/studio/api/modules/0/restore", {{"id", 1}}, 404);  // no longer kept
  // A restore that fails leaves the served file alone.
  EXPECT_EQ(ReadFile(served), published[4]);
}

TEST(StudioApi, TheFileServedBeforeTheStudioIsKeptAsAVersion) {
  Studio studio;
  const fs::path served = studio.Served() / "cicle-mitja/quizes.txt";
  fs::create_directories(served.parent_path());
  // Put there by hand before the studio is asked anything about this module, as a folder served
  // before the studio was used would have it.
  fs::copy_file(fs::path(CAMINS_ASSETS_DIR) / "content/cicle-mitja/quizes.txt", served);
  const std::string original = ReadFile(served);
  // Starting from "published" reads the served file into the draft. The version is taken from the
  // reply for the save below.
  Json draft = studio.Call("POST", "/studio/api/modules/1/start", {{"from", "published"}}, 201);
  Json content = draft["quizes"];
  content[0]["title"] = "Canviat";
  std::int64_t version =
      studio.Call("PUT", "/studio/api/modules/1/draft",
                  {{"version", draft["version"]}, {"quizes", content}}, 200)["version"];
  studio.Call("POST", "/studio/api/modules/1/publish", {{"version", version}}, 200);
  EXPECT_NE(ReadFile(served), original);
  Json versions = studio.Call("GET", "/studio/api/modules/1/versions", nullptr, 200)["versions"];
  // One publication but two versions: the file that was there before it and the new one. The list
  // is oldest first, so versions[0] is the original.
  ASSERT_EQ(versions.size(), 2u);
  studio.Call("POST", "/studio/api/modules/1/restore", {{"id", versions[0]["id"]}}, 200);
  EXPECT_EQ(ReadFile(served), original);
}

TEST(StudioApi, ACsvWithABadRowImportsNothingAndNamesTheRow) {
  Studio studio;
  studio.Call("POST", "/studio/api/modules/0/start", {{"from", "empty"}}, 201);
  const auto before = Tree(studio.Served());
  const std::string header =
      "punt,materia,titol,pregunta,temps,correcta,incorrecta1,incorrecta2\r\n";
  // Rows are counted as a spreadsheet shows them, with the header as row 1. Row 2 is correct, and
  // still must not be imported on its own.
  std::string bad = header +
                    "1,Mates,Sumes,Quant fa 2 + 2?,20,4,5,3\r\n"
                    "1,,,Quant fa 3 + 1?,abc,4,2,\r\n"          // row 3: a time that is no number
                    "2,Música,Cançons,Qui canta?,0,Jo,Tu,\r\n"  // row 4: no such subject
                    "2,,,\"Sense resposta, diu\",0,,Tu,\r\n";   // row 5: no right answer
  httplib::Result r = studio.Send("POST", "/studio/api/import/csv", bad, studio.key);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 422);
  Json errors = Json::parse(r->body);
  std::set<int> rows;
  for (const Json& e : errors["rows"]) rows.insert(e["row"].get<int>());
  // All three bad rows are named in one reply, so reading goes on after the first error.
  EXPECT_EQ(rows, (std::set<int>{3, 4, 5})) << errors;
  EXPECT_FALSE(errors.contains("quizzes"));
  EXPECT_EQ(Tree(studio.Served()), before);
  // Still version 1: the import did not touch the draft.
  EXPECT_EQ(studio.Call("GET", "/studio/api/modules/0/draft", nullptr, 200)["version"], 1);

  // The same sheet mended, with ";" as a Catalan spreadsheet writes it.
  std::string good =
      "punt;materia;titol;pregunta;temps;correcta;incorrecta1;incorrecta2\n"
      "1;Mates;Sumes;Quant fa 2 + 2?;20;4;5;3\n"
      "1;;;Quant fa 3 + 1?;;4;2;\n"
      "2;Castellà;Canciones;\"¿Quién canta \"\"bien\"\"?\";0;Yo;Tú;\n";
  r = studio.Send("POST", "/studio/api/import/csv", good, studio.key);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  Json quizzes = Json::parse(r->body)["quizzes"];
  ASSERT_EQ(quizzes.size(), 2u);
  // The sheet counts from 1 and the reply from 0, so punt 1 is quiz 0. Its second row leaves
  // subject and title blank and still joins the same quiz.
  EXPECT_EQ(quizzes[0]["quiz"], 0);
  EXPECT_EQ(quizzes[0]["content"]["questions"].size(), 2u);
  // The empty incorrecta2 cell is left out, not turned into an empty answer: one right and one
  // wrong make 2.
  EXPECT_EQ(quizzes[0]["content"]["questions"][1]["numAnswers"], 2);
  EXPECT_EQ(quizzes[1]["content"]["theme"], 4);
  // Inside a quoted cell a doubled quote stands for one.
  EXPECT_EQ(quizzes[1]["content"]["questions"][0]["title"], "¿Quién canta \"bien\"?");
}

TEST(StudioApi, CsvExportReadsBackAsTheSameQuizzes) {
  Studio studio;
  Json content = GoodContent();
  // One title with what a CSV can trip over: a leading "=" that a spreadsheet would take for a
  // formula, a comma, quotes and a line break. It has to come back exactly as it was.
  content[2]["questions"][0]["title"] = "=1+1, \"cometes\"\ni salt";
  httplib::Result exported =
      studio.Send("POST", "/studio/api/export/csv", Json{{"quizes", content}}.dump(), studio.key);
  ASSERT_TRUE(exported);
  ASSERT_EQ(exported->status, 200);
  httplib::Result back = studio.Send("POST", "/studio/api/import/csv", exported->body, studio.key);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->status, 200) << back->body;
  Json quizzes = Json::parse(back->body)["quizzes"];
  ASSERT_EQ(quizzes.size(), content.size());
  for (std::size_t k = 0; k < content.size(); ++k) {
    const Json& q = quizzes[k]["content"];
    EXPECT_EQ(q["theme"], content[k]["theme"]);
    EXPECT_EQ(q["numQuestions"], content[k]["numQuestions"]);
    ASSERT_EQ(q["questions"].size(), content[k]["questions"].size());
    for (std::size_t j = 0; j < q["questions"].size(); ++j) {
      const Json& a = q["questions"][j];
      const Json& b = content[k]["questions"][j];
      EXPECT_EQ(a["title"], b["title"]);
      EXPECT_EQ(a["timer"], b["timer"]);
      // The sheet has one column for the right answer, ahead of the wrong ones, so after the round
      // trip it comes first wherever it stood before. It is looked up by its mark in the original
      // and compared with answer 0; for the answers as a whole only the count is compared.
      std::string right;
      for (const Json& ans : b["answers"])
        if (ans["correct"] == 1) right = ans["text"];
      EXPECT_EQ(a["answers"][0]["text"], right);
      EXPECT_EQ(a["answers"].size(), b["answers"].size());
    }
  }
}

TEST(StudioApi, APreviewIsTheGameDrawingTheQuestion) {
  Studio studio;
  studio.Call("POST", "/studio/api/modules/0/start", {{"from", "empty"}}, 201);
  studio.Call("PUT", "/studio/api/modules/0/draft", {{"version", 1}, {"quizes", GoodContent()}},
              200);
  // Quiz 3 has no question 7, so the request is refused at once and no drawing is started.
  studio.Call("POST", "/studio/api/modules/0/preview", {{"quiz", 3}, {"question", 7}}, 404);
  // 202 means accepted, not finished: the drawing goes on in the background and has to be asked
  // about.
  studio.Call("POST", "/studio/api/modules/0/preview", {{"quiz", 3}, {"question", 1}}, 202);
  Json status;
  // Up to 600 tries with 100 ms between them, about a minute at least. A state other than
  // "running" ends the wait, so a failure is reported below at once.
  for (int i = 0; i < 600; ++i) {
    status = studio.Call("GET", "/studio/api/preview", nullptr, 200);
    if (status["state"] != "running") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(status["state"], "done") << status;
  httplib::Result png = studio.Send("GET", "/studio/api/preview.png", "", studio.key);
  ASSERT_TRUE(png);
  ASSERT_EQ(png->status, 200);
  std::optional<ImageHeader> header = ImageHeader::Read(png->body);
  ASSERT_TRUE(header);
  // The size is read from the PNG's own header, which also shows that the reply is a picture and
  // not an error text.
  EXPECT_EQ(header->width, 1280);
  EXPECT_EQ(header->height, 720);
  // Nothing of it is left in the served folder.
  for (const auto& [name, bytes] : Tree(studio.Served()))
    EXPECT_EQ(name.rfind(".camins-studio", 0), 0u) << name;
}

}  // namespace
}  // namespace camins
