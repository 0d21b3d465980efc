// camins-tool serve --studio with classes, running for real: the teacher's class edits and views
// behind the studio's key, the tablets' routes behind the class code, and progress posts that
// survive the server being killed.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "support/Fixtures.h"

namespace camins {
namespace {

using Json = nlohmann::json;
using test::RunningTool;
using test::TempDir;

// A classroom server with the studio, its key and its classes file in a folder of the test's.
class ClassServer {
 public:
  // Port 0 lets the system pick a free port, so the real one is read from the first line: the
  // number after the last colon before "/ (". A line ending in ":5000/ (...)" gives 5000, and a
  // line without a colon gives 0. The key is then looked for in at most five further lines,
  // because each ReadLine waits for output and an endless search could hang the test.
  ClassServer(const TempDir& state, const TempDir& served)
      : tool_({"serve", served.Path().string(), "--port", "0", "--studio", "--studio-key-file",
               state.File("key"), "--classes-db", state.File("classes.sqlite")}) {
    const std::string& first = tool_.FirstLine();
    std::size_t colon = first.rfind(':', first.find("/ ("));
    port_ = colon == std::string::npos ? 0 : std::atoi(first.c_str() + colon + 1);
    for (int i = 0; i < 5 && key_.empty(); ++i) {
      std::string line = tool_.ReadLine();
      std::size_t at = line.find("#key=");
      if (at != std::string::npos) key_ = line.substr(at + 5);
    }
  }
  int Port() const { return port_; }
  pid_t Pid() const { return tool_.Pid(); }
  // SIGKILL leaves the server no chance to finish or flush anything. Wait then collects the
  // process and clears its id, so the destructor does not signal it a second time.
  void Kill() {
    kill(tool_.Pid(), SIGKILL);
    tool_.Wait();
  }
  httplib::Headers Key() const { return {{"X-Camins-Key", key_}}; }
  // Sends a request with the studio's key and returns the reply with its HTTP status added under
  // "status", so one value carries both. A status of -1 means that no reply came. A body that is
  // not a JSON object, such as the CSV export, is put under "text".
  Json Teacher(const std::string& method, const std::string& path, const Json& body = nullptr) {
    httplib::Client c("127.0.0.1", port_);
    httplib::Result r = method == "GET" ? c.Get(("/studio/api/classes" + path).c_str(), Key())
                                        : c.Post(("/studio/api/classes" + path).c_str(), Key(),
                                                 body.dump(), "application/json");
    if (!r) return Json{{"status", -1}};
    Json out = Json::parse(r->body, nullptr, false);
    if (!out.is_object()) out = Json{{"text", r->body}};
    out["status"] = r->status;
    return out;
  }

 private:
  RunningTool tool_;
  int port_ = 0;
  std::string key_;
};

// Builds a post with one result that holds one answer, counted as wrong when the score is below 5.
// Times grow with the point, so a post for a higher point is also the newer one. The optional
// record covers two modules of 22 points as a flat list of 44 scores, all zero except the one at
// the given point.
Json Progress(std::int64_t pupil, const std::string& uid, int point, int score, bool withRecord) {
  Json result{{"uid", uid},
              {"module", 0},
              {"point", point},
              {"subject", 0},
              {"score", score},
              {"questions", 5},
              {"seconds", 40},
              {"playedAt", 1767000000 + point},
              {"answers", Json::array({{{"question", "Quant fan 7 x 8?"}, {"wrong", score < 5}}})}};
  Json post{{"pupil", pupil}, {"results", Json::array({result})}};
  if (withRecord) {
    std::vector<int> scores(22 * 2, 0);
    scores[point] = score;
    post["record"] = Json{{"savedAt", 1767000000 + point},
                          {"record",
                           {{"playerPoint", {point, -1}},
                            {"nCorrectAnswers", scores},
                            {"haveProgress", {true, false}},
                            {"timeLimit", true},
                            {"soundON", true},
                            {"repeatSound", true},
                            {"tutorialsEnd", nullptr}}}};
  }
  return post;
}

TEST(ClassesServe, TeacherMakesAClassTabletsSeeOnlyNamesAndSendProgress) {
  // The folders are declared before the server, so the server is stopped before they are removed.
  TempDir state, served;
  ClassServer server(state, served);
  ASSERT_GT(server.Port(), 0);
  Json made = server.Teacher("POST", "", {{"name", "4t B"}});
  ASSERT_EQ(made["status"], 201) << made;
  const std::string code = made["code"];
  const std::string id = std::to_string(made["id"].get<int>());
  EXPECT_EQ(code.size(), 6u);
  Json anna = server.Teacher("POST", "/" + id + "/pupils", {{"name", " Anna "}, {"avatar", 3}});
  Json pau = server.Teacher("POST", "/" + id + "/pupils", {{"name", "Pau"}, {"avatar", 11}});
  ASSERT_EQ(anna["status"], 201);
  // The name was sent with spaces around it and must come back trimmed.
  EXPECT_EQ(anna["name"], "Anna");
  // Names a teacher cannot mean and avatars outside the set are refused.
  for (const Json& bad : {Json{{"name", ""}, {"avatar", 1}}, Json{{"name", "a\nb"}, {"avatar", 1}},
                          Json{{"name", std::string(61, 'x')}, {"avatar", 1}},
                          Json{{"name", "Joan"}, {"avatar", 12}}, Json{{"name", "Joan"}}})
    EXPECT_EQ(server.Teacher("POST", "/" + id + "/pupils", bad)["status"], 400) << bad;

  httplib::Client tablet("127.0.0.1", server.Port());
  // Lower case is the same code; the list holds names and avatars and nothing else.
  std::string lower = code;
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  httplib::Result list = tablet.Get(("/classes/" + lower + "/pupils").c_str());
  ASSERT_TRUE(list);
  ASSERT_EQ(list->status, 200);
  Json pupils = Json::parse(list->body);
  ASSERT_EQ(pupils["pupils"].size(), 2u);
  // The key sets are compared whole, so any field added to a pupil in this list fails the test,
  // even a harmless one.
  for (const Json& p : pupils["pupils"]) {
    std::set<std::string> keys;
    for (const auto& item : p.items()) keys.insert(item.key());
    EXPECT_EQ(keys, (std::set<std::string>{"id", "name", "avatar"}));
  }

  const std::int64_t annaId = anna["id"], pauId = pau["id"];
  // Returns the HTTP status, or -1 when there was no reply, so a lost connection fails as a plain
  // mismatch.
  auto post = [&](const Json& body) {
    httplib::Result r =
        tablet.Post(("/classes/" + code + "/progress").c_str(), body.dump(), "application/json");
    return r ? r->status : -1;
  };
  EXPECT_EQ(post(Progress(annaId, "a1", 0, 5, true)), 200);
  EXPECT_EQ(post(Progress(annaId, "a1", 0, 5, true)), 200);  // sent again: stored once
  EXPECT_EQ(post(Progress(annaId, "a2", 1, 2, true)), 200);
  EXPECT_EQ(post(Progress(pauId, "b1", 0, 3, false)), 200);
  // A valid class code is not enough: a pupil id that is not in the class is refused.
  EXPECT_EQ(post(Progress(999, "c1", 0, 3, false)), 404);
  EXPECT_EQ(post(Json{{"pupil", annaId}, {"results", "no"}}), 400);

  // The record merged from both posts: the best of point 0 and of point 1, the newer position.
  httplib::Result record =
      tablet.Get(("/classes/" + code + "/pupils/" + std::to_string(annaId) + "/record").c_str());
  ASSERT_TRUE(record);
  Json rec = Json::parse(record->body)["record"];
  EXPECT_EQ(rec["record"]["nCorrectAnswers"][0], 5);
  EXPECT_EQ(rec["record"]["nCorrectAnswers"][1], 2);
  // The second post was saved at 1767000001, one second after the first, so its position 1 wins,
  // while each score is merged on its own.
  EXPECT_EQ(rec["record"]["playerPoint"][0], 1);

  Json grid = server.Teacher("GET", "/" + id + "/grid");
  ASSERT_EQ(grid["status"], 200);
  ASSERT_EQ(grid["pupils"].size(), 2u);
  // The order of the rows is not part of the test, so Anna's row is found by name.
  const Json& annaRow = grid["pupils"][0]["name"] == "Anna" ? grid["pupils"][0] : grid["pupils"][1];
  ASSERT_EQ(annaRow["points"].size(), 2u);
  EXPECT_EQ(annaRow["points"][0]["state"], 2);  // 5 of 5: perfect
  EXPECT_EQ(annaRow["points"][1]["state"], 0);  // 2 of 5: not passed
  // Four posts were accepted but three results count: a1, a2 and b1. The repeated a1 is recognised
  // by its uid.
  EXPECT_EQ(server.Teacher("GET", "/" + id + "/results")["results"].size(), 3u);
  EXPECT_EQ(server.Teacher("GET", "/" + id + "/results/" + std::to_string(pauId))["results"].size(),
            1u);
  Json questions = server.Teacher("GET", "/" + id + "/questions")["questions"];
  // Per quiz point and question, the most often wrong first.
  ASSERT_EQ(questions.size(), 2u);
  // Point 1 was asked once and missed once; point 0 was asked twice, by Anna and Pau, and missed
  // once. Both have one wrong answer, so it is the share, 1 of 1 against 1 of 2, that puts point 1
  // first.
  EXPECT_EQ(questions[0]["point"], 1);
  EXPECT_EQ(questions[0]["asked"], 1);
  EXPECT_EQ(questions[0]["wrong"], 1);
  EXPECT_EQ(questions[1]["point"], 0);
  EXPECT_EQ(questions[1]["asked"], 2);
  EXPECT_EQ(questions[1]["wrong"], 1);
  EXPECT_EQ(questions[1]["question"], "Quant fan 7 x 8?");
  std::string csv = server.Teacher("GET", "/" + id + "/export.csv")["text"];
  EXPECT_EQ(csv.rfind("alumne,modul,punt,materia,encerts,preguntes,segons,data\r\n", 0), 0u);
  // The export counts modules and points from 1, so module 0 and point 0 appear as 1,1, and
  // playedAt is written as UTC time.
  EXPECT_NE(csv.find("Anna,1,1,Mates,5,5,40,2025-12-29T09:20:00Z\r\n"), std::string::npos) << csv;

  // Deleting the class takes its pupils, records and results with it, and its code stops working.
  EXPECT_EQ(server.Teacher("POST", "/" + id + "/delete")["status"], 200);
  list = tablet.Get(("/classes/" + code + "/pupils").c_str());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->status, 403);
  // The tables are counted directly in the database, because after the deletion no route could
  // show rows left behind. The connection is read-only, so the check cannot alter the file while
  // the server still has it.
  sqlite3* db = nullptr;
  ASSERT_EQ(
      sqlite3_open_v2(state.File("classes.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
      SQLITE_OK);
  for (const char* table : {"pupils", "records", "results", "answers"}) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, (std::string("SELECT COUNT(*) FROM ") + table).c_str(), -1, &s,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 0) << table;
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
}

TEST(ClassesServe, AModuleResetOnATabletIsNotUndoneByTheServersBestScores) {
  TempDir state, served;
  ClassServer server(state, served);
  Json made = server.Teacher("POST", "", {{"name", "2n"}});
  const std::string code = made["code"];
  const std::int64_t pupil =
      server.Teacher("POST", "/" + std::to_string(made["id"].get<int>()) + "/pupils",
                     {{"name", "Ot"}, {"avatar", 2}})["id"];
  httplib::Client tablet("127.0.0.1", server.Port());
  auto post = [&](const Json& body) {
    httplib::Result r =
        tablet.Post(("/classes/" + code + "/progress").c_str(), body.dump(), "application/json");
    return r ? r->status : -1;
  };
  // The server now holds a best score of 5 at point 3 of module 0.
  ASSERT_EQ(post(Progress(pupil, "d1", 3, 5, true)), 200);
  // The pupil reset module 0 and played nothing since: a fresh row, sent with the reset.
  Json reset = Progress(pupil, "d2", 0, 0, true);
  // Without results, the post carries just the zeroed record and the list of reset modules. Its
  // savedAt is three seconds older than the first post's, so the reset must not depend on being
  // newer.
  reset["results"] = Json::array();
  reset["resets"] = {0};
  ASSERT_EQ(post(reset), 200);
  httplib::Result record =
      tablet.Get(("/classes/" + code + "/pupils/" + std::to_string(pupil) + "/record").c_str());
  ASSERT_TRUE(record);
  Json scores = Json::parse(record->body)["record"]["record"]["nCorrectAnswers"];
  // An ordinary merge would keep the larger of 5 and 0; the reset has to clear the 5.
  EXPECT_EQ(scores[3], 0);
  // Without a reset the best score stays, as for any other merge.
  ASSERT_EQ(post(Progress(pupil, "d3", 3, 4, true)), 200);
  ASSERT_EQ(post(Progress(pupil, "d4", 3, 2, true)), 200);
  record =
      tablet.Get(("/classes/" + code + "/pupils/" + std::to_string(pupil) + "/record").c_str());
  // After the reset, scores build up again from zero: 4 and then 2 leave 4, and the 5 from before
  // does not return.
  EXPECT_EQ(Json::parse(record->body)["record"]["record"]["nCorrectAnswers"][3], 4);
}

TEST(ClassesServe, WithoutTheKeyOrTheCodeNothingIsReadOrChanged) {
  TempDir state, served;
  ClassServer server(state, served);
  Json made = server.Teacher("POST", "", {{"name", "5è A"}});
  ASSERT_EQ(made["status"], 201);
  const std::string code = made["code"];
  const std::string id = std::to_string(made["id"].get<int>());
  ASSERT_EQ(
      server.Teacher("POST", "/" + id + "/pupils", {{"name", "Nil"}, {"avatar", 0}})["status"],
      201);

  httplib::Client c("127.0.0.1", server.Port());
  httplib::Headers wrongKey{{"X-Camins-Key", std::string(64, '0')}};
  // The expected statuses differ by reason: 401 for a missing or wrong studio key, 404 for a
  // teacher's view asked for under a class code, and 403 for a code that opens no class.
  struct Case {
    std::string method, path;
    httplib::Headers headers;
    int status;
  } cases[] = {
      {"GET", "/studio/api/classes", {}, 401},
      {"GET", "/studio/api/classes/" + id + "/grid", wrongKey, 401},
      {"POST", "/studio/api/classes", {}, 401},
      {"POST", "/studio/api/classes/" + id + "/delete", {}, 401},
      // The code opens the class list and nothing of the teacher's.
      {"GET", "/classes/" + code + "/grid", {}, 404},
      {"GET", "/classes/" + code + "/results", {}, 404},
      {"GET", "/classes/ACDEF3/pupils", {}, 403},
      {"GET", "/classes/0OIL12/pupils", {}, 403},
      {"POST", "/classes/ACDEF3/progress", {}, 403},
  };
  for (const Case& k : cases) {
    // The posted body is a valid class name, so if a request got past the key check it would
    // really create a class, and the count below would show it.
    httplib::Result r = k.method == "GET" ? c.Get(k.path.c_str(), k.headers)
                                          : c.Post(k.path.c_str(), k.headers, "{\"name\": \"x\"}",
                                                   "application/json");
    ASSERT_TRUE(r) << k.path;
    EXPECT_EQ(r->status, k.status) << k.method << " " << k.path;
  }
  // One class with one pupil is what the set-up made, so neither the refused creation nor the
  // refused deletion had an effect.
  Json after = server.Teacher("GET", "");
  ASSERT_EQ(after["classes"].size(), 1u);
  EXPECT_EQ(after["classes"][0]["pupils"], 1);
  // Guessing codes is slowed down like guessing the key.
  httplib::Client guesser("127.0.0.1", server.Port());
  // The test asks for at least one 429 among ten quick guesses and leaves open after how many the
  // server begins to refuse.
  int refusedLater = 0;
  for (int i = 0; i < 10; ++i) {
    httplib::Result r = guesser.Get("/classes/QQQQQQ/pupils");
    if (r && r->status == 429) ++refusedLater;
  }
  EXPECT_GT(refusedLater, 0);
  // Names are never in a served file: not the classes file, which is outside the folder.
  EXPECT_TRUE(std::filesystem::is_empty(served.Path()));
}

TEST(ClassesServe, KillDuringAStreamOfPostsLosesNoAcknowledgedOne) {
  TempDir state, served;
  std::set<std::string> acknowledged;
  // The ids and the acknowledged uids live outside the inner block because they are compared after
  // the first server is gone.
  std::string id;
  std::int64_t pupil = 0;
  {
    ClassServer server(state, served);
    Json made = server.Teacher("POST", "", {{"name", "3r"}});
    id = std::to_string(made["id"].get<int>());
    const std::string code = made["code"];
    pupil = server.Teacher("POST", "/" + id + "/pupils", {{"name", "Laia"}, {"avatar", 5}})["id"];
    // The counter is atomic because the posting loop writes it while the killer thread reads it.
    std::atomic<int> sent = 0;
    // The kill waits for 40 answered posts and then lands at an arbitrary moment of the stream,
    // while the main thread keeps posting.
    std::thread killer([&] {
      while (sent < 40) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      server.Kill();
    });
    httplib::Client tablet("127.0.0.1", server.Port());
    // The loop normally ends at the first post without a reply, which is the kill; 5000 is just an
    // upper bound. The remainders keep points within 0 to 21 and scores within 0 to 5.
    for (int i = 0; i < 5000; ++i) {
      std::string uid = "f" + std::to_string(i);
      httplib::Result r =
          tablet.Post(("/classes/" + code + "/progress").c_str(),
                      Progress(pupil, uid, i % 22, i % 6, true).dump(), "application/json");
      if (!r) break;
      // The uid is recorded before the counter goes up, so when the killer sees 40, every post
      // answered with 200 until then is already in the set.
      if (r->status == 200) acknowledged.insert(uid);
      ++sent;
    }
    killer.join();
  }
  // This guards against an empty success: had the server refused the posts, the comparison below
  // would have little or nothing to check.
  ASSERT_GE(acknowledged.size(), 40u);
  // A new process opens the same classes file, so what it reports was on disk when the first one
  // died.
  ClassServer again(state, served);
  Json results = again.Teacher("GET", "/" + id + "/results/" + std::to_string(pupil));
  ASSERT_EQ(results["status"], 200);
  std::set<std::string> stored;
  for (const Json& r : results["results"]) stored.insert(r["uid"].get<std::string>());
  for (const std::string& uid : acknowledged) EXPECT_TRUE(stored.count(uid)) << uid;
  // At most the one post in flight at the kill was stored without its answer.
  EXPECT_LE(stored.size(), acknowledged.size() + 1);
}

}  // namespace
}  // namespace camins
