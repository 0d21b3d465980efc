// camins-tool content voice with the real voices: every question without a sound gets one in the
// language of its subject, under a name that running the command again finds, and nothing in a
// question's text reaches a shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/Fixtures.h"

namespace camins {
namespace {

using test::RunTool;
using test::TempDir;
using test::ProgramResult;
using Json = nlohmann::ordered_json;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An ID3 tag or an MPEG frame sync, eleven set bits, counts as proof: 0xff 0xfb passes because
// 0xfb & 0xe0 is 0xe0. The size floor rejects a stub and keeps the indexing below within the
// string.
bool IsMp3(const std::string& bytes) {
  if (bytes.size() < 1000) return false;
  if (bytes.compare(0, 3, "ID3") == 0) return true;
  return static_cast<unsigned char>(bytes[0]) == 0xff &&
         (static_cast<unsigned char>(bytes[1]) & 0xe0) == 0xe0;
}

// A question without an "audio" member and one with an empty address both give "".
std::string Audio(const Json& doc, int quiz, int question) {
  return doc["quizes"][quiz]["questions"][question].value("audio", "");
}

TEST(ContentVoiceCommand, SpeaksEachQuestionInItsSubjectsLanguageOnceAndSafely) {
  TempDir dir;
  const std::string marker = dir.File("pwned");
  // Three ways of making a shell run touch: $(...), backticks and a semicolon. Any of them taking
  // effect would leave the marker file behind.
  const std::string hostile = "Quantes pomes hi ha? $(touch " + marker + ") `touch " + marker +
                              "`; touch " + marker + " «casa»";
  // Five questions here need a sound: one with an empty address and four with no "audio" member.
  // "Té so" already has an address, and the picture question has no title to read.
  Json doc = {{"quizes",
               {{{"title", "Mates"},
                 {"theme", 0},
                 {"numQuestions", 1},
                 {"questions",
                  {{{"title", hostile}, {"audio", ""}, {"answers", Json::array()}},
                   {{"title", "Té so"}, {"audio", "m/sounds/old.mp3"}, {"answers", Json::array()}},
                   {{"title", ""}, {"image", "m/p.png"}, {"answers", Json::array()}},
                   {{"title", "Compta: 2, 4, __ + 2 = ?"}, {"answers", Json::array()}}}}},
                {{"title", "Anglès"},
                 {"theme", 3},
                 {"numQuestions", 1},
                 {"questions", {{{"title", "Where is the dog?"}, {"answers", Json::array()}}}}},
                {{"title", "Castellà"},
                 {"theme", 4},
                 {"numQuestions", 1},
                 {"questions",
                  {{{"title", "¿Cuántos ojos tienes?"}, {"answers", Json::array()}},
                   {{"title", "¿Cuánto es 2 + 2?"}, {"answers", Json::array()}}}}}}}};
  const std::string in = dir.Write("m/quizes.json", doc.dump());
  // Addresses start at the folder above the document's own, here "m/sounds/...", so dir.Read can
  // open them as they stand.
  const std::string out = dir.File("m/sounds");

  ProgramResult r = RunTool({"content", "voice", in, out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(marker)) << "a question's text ran as a command";
  Json voiced = Json::parse(dir.Read("m/quizes.json"));
  struct Case {
    int quiz, question;
    const char* prefix;
  } cases[] = {// The name shows the words read: signs in the language, the blank a pause.
               {0, 0, "m/sounds/ca-quantes-pomes-hi-ha"},
               {0, 3, "m/sounds/ca-compta-2-4-mes-2-fan-"},
               {1, 0, "m/sounds/en-where-is-the-dog-"},
               {2, 0, "m/sounds/es-cuantos-ojos-tienes-"},
               {2, 1, "m/sounds/es-cuanto-es-2-mas-2-"}};
  // "Compta: 2, 4, __ + 2 = ?" must give compta-2-4-mes-2-fan: + is read "mes", = is read "fan"
  // and the blank adds no word. Searching backwards from position 0 can match only at the start,
  // so the rest of the name stays open.
  for (const Case& c : cases) {
    const std::string address = Audio(voiced, c.quiz, c.question);
    EXPECT_EQ(address.rfind(c.prefix, 0), 0u) << address;
    EXPECT_TRUE(IsMp3(dir.Read(address))) << address;
  }
  EXPECT_EQ(Audio(voiced, 0, 1), "m/sounds/old.mp3") << "a question's own sound stays";
  EXPECT_EQ(Audio(voiced, 0, 2), "") << "no text, nothing to read";

  // Again: the same names are found, no sound is made and the file is left as it is.
  const auto stamp = std::filesystem::last_write_time(dir.File(Audio(voiced, 1, 0)));
  r = RunTool({"content", "voice", in, out, "--all"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The one new sound is for "Té so", which the first run passed over because it had an address;
  // the five are those made above. The question without a title counts in neither number.
  EXPECT_NE(r.out.find("1 sounds made, 5 already there"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::last_write_time(dir.File(Audio(voiced, 1, 0))) == stamp);
  Json again = Json::parse(dir.Read("m/quizes.json"));
  EXPECT_EQ(Audio(again, 0, 1).rfind("m/sounds/ca-te-so-", 0), 0u) << "--all voices it too";
  EXPECT_EQ(Audio(again, 1, 0), Audio(voiced, 1, 0));
}

TEST(ContentVoiceCommand, TheServerLayoutStaysSplittableAndLangPicksTheQuestions) {
  TempDir dir;
  // Works on a copy, because the command writes the addresses back into its input file.
  const std::string in = dir.Write(
      "curs/quizes.txt", Slurp(std::string(CAMINS_FIXTURES_DIR) + "/content/server-22.txt"));
  ProgramResult r = RunTool({"content", "voice", in, dir.File("curs/sounds"), "--lang", "es"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The split command returns 1 for text it cannot split, so status 0 shows that the rewritten
  // file still reads as a server answer.
  ProgramResult split = RunTool({"content", "split", in});
  ASSERT_EQ(split.status, 0) << split.err;
  Json quizes = Json::parse(split.out)["quizes"];
  int voiced = 0;
  for (const Json& quiz : quizes) {
    for (const Json& q : quiz["questions"]) {
      const std::string audio = q["audio"];
      if (quiz["theme"] == 4) {
        EXPECT_EQ(audio.rfind("curs/sounds/es-", 0), 0u) << audio;
        EXPECT_TRUE(IsMp3(dir.Read(audio)));
        ++voiced;
      } else {
        // A question of another subject may have an address, as long as it does not start in the
        // new sounds folder.
        EXPECT_EQ(audio.rfind("curs/sounds/", 0), std::string::npos) << "only Castellà: " << audio;
      }
    }
  }
  // Without a quiz of theme 4 the loops above would pass having checked no sound.
  EXPECT_GT(voiced, 0);
}

TEST(ContentVoiceCommand, RefusesWhatItCannotAddress) {
  TempDir dir;
  // A readable document, so the first two cases fail on the folder and the language rather than on
  // the input.
  const std::string in = dir.Write("m/q.json", R"({"quizes": []})");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"content", "voice", in, "/tmp"}, 1, "is not inside"},
      {{"content", "voice", in, dir.File("m/s"), "--lang", "fr"}, 1, "--lang takes ca, en or es"},
      {{"content", "voice", dir.File("none.json"), dir.File("m/s")}, 1, "cannot read"},
      {{"content", "voice", in}, 2, "usage"},
  };
  for (const Case& c : cases) {
    ProgramResult r = RunTool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace camins
