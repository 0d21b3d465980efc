// Content loading on the game master against a real server on 127.0.0.1: a good answer is split
// and counted, every kind of failure falls back to the packaged default with one error line.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/http/HttpClient.h"
#include "state/GameMaster.h"
#include "state/Settings.h"
#include "support/Fixtures.h"
#include "support/HttpTestServer.h"

namespace camins {
namespace {

class GameMasterContentTest : public testing::Test {
 protected:
  GameMasterContentTest() {
    engine.paths().dataDir = dir.Path();
    server.server.Get("/good", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(test::ReadFixtureText("content/server-22.txt"), "text/plain");
    });
    server.server.Get("/short", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(test::ReadFixtureText("content/server-21.txt"), "text/plain");
    });
    server.server.Get("/broken", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("[[{\"title\": 3 }],", "text/plain");
    });
    server.server.Get("/empty", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("", "text/plain");
    });
    GameObject& go = Instantiate(
        [this](GameObject& o) {
          o.AddComponent<Settings>();
          auto& gm = o.AddComponent<GameMaster>();
          gm.allModules.resize(1);
          gm.allModules[0].name = "Cicle inicial";
          gm.defaultJsonDataPath = "defaultQuizes";
          gm.contentBaseUrl = server.Url("/");
        },
        nullptr, "GameMaster");
    gm = go.GetComponent<GameMaster>();
  }

  // Loads the module's content from `path` and runs frames until it has arrived.
  void Load(const std::string& path, const std::function<bool()>& done = nullptr) {
    gm->allModules[0].urlJson = path;
    gm->LoadJsonData(0);
    EXPECT_FALSE(gm->QuizPointsLoaded(0)) << "empty from the start of a load";
    // Downloads take real time: frames go on, a millisecond apart, for at most five seconds.
    for (int i = 0; i < 5000 && !(done ? done() : gm->QuizPointsLoaded(0)); ++i) {
      engine.Frame(0.01f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  test::TempDir dir;
  test::HttpTestServer server;
  Engine engine;
  GameMaster* gm = nullptr;
};

TEST_F(GameMasterContentTest, AGoodAnswerIsSplitIntoTwentyTwoNamedAndCountedQuizzes) {
  LogCapture log;
  Load("good");
  ASSERT_TRUE(gm->QuizPointsLoaded(0));
  const Quizes& q = *gm->GetQuizPoints(0);
  ASSERT_EQ(q.quizes.size(), 22u);
  int total = gm->questionNumMates + gm->questionNumLlengua + gm->questionNumMedi +
              gm->questionNumAngles + gm->questionNumCastella;
  EXPECT_GT(total, 0);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(GameMasterContentTest, EveryFailureLogsOneLineAndPlaysTheDefaultKeepingTheLastCounts) {
  Load("good");
  const int mates = gm->questionNumMates;
  Quizes fallback = gm->GetDefaultJsonData();
  ASSERT_GE(fallback.quizes.size(), 22u);

  for (const char* path : {"missing", "short", "broken", "empty"}) {
    LogCapture log;
    Load(path);
    ASSERT_TRUE(gm->QuizPointsLoaded(0)) << path;
    EXPECT_EQ(gm->GetQuizPoints(0)->quizes.size(), fallback.quizes.size()) << path;
    EXPECT_EQ(gm->GetQuizPoints(0)->quizes[0].title, fallback.quizes[0].title) << path;
    EXPECT_EQ(log.Errors().size(), 1u) << path;
    EXPECT_EQ(gm->questionNumMates, mates) << path;
  }
}

TEST_F(GameMasterContentTest, AnUnreachableServerFallsBackToo) {
  test::RawPort refused(false);
  gm->contentBaseUrl = refused.Url("/");
  LogCapture log;
  Load("good");
  EXPECT_TRUE(gm->QuizPointsLoaded(0));
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(GameMasterContentTest, ContentAskedForWhileEmptyIsTheDefault) {
  LogCapture log;
  Quiz q = gm->GetQuiz(0, 3);
  EXPECT_EQ(log.Plain(), std::vector<std::string>{"Json Data is null. Loaded default points"});
  EXPECT_EQ(q.title, gm->GetDefaultJsonData().quizes[3].title);
  EXPECT_FALSE(gm->QuizPointsLoaded(0));
}

TEST_F(GameMasterContentTest, ABrokenInstallLeavesTheContentEmpty) {
  gm->defaultJsonDataPath = "noSuchResource";
  LogCapture log;
  Load("missing", [&] { return log.Errors().size() >= 2; });
  EXPECT_FALSE(gm->QuizPointsLoaded(0));
  EXPECT_EQ(log.Errors().size(), 2u) << "the request and the missing default";
}

}  // namespace
}  // namespace camins
