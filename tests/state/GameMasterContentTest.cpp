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
#include "state/ContentPacker.h"
#include "state/ContentRules.h"
#include "state/ContentSplitter.h"
#include "state/GameMaster.h"
#include "state/Settings.h"
#include "support/Fixtures.h"
#include "support/HttpTestServer.h"

namespace camins {
namespace {

// Fixture with a real server offering one good answer, several bad ones and one that a test writes
// itself. Load points module 0 at one of these paths and runs frames until content is there,
// whether downloaded or default.
class GameMasterContentTest : public testing::Test {
 protected:
  // No handler is set for the path "missing", which is how the tests get a 404.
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
    // Reads slips when the request comes, so a test can fill it after the server has started but
    // must do so before loading.
    server.server.Get("/slips", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(slips, "text/plain");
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
    // Without this emptying, a second load would stop waiting at once and the test would look at
    // the previous content.
    EXPECT_FALSE(gm->QuizPointsLoaded(0)) << "empty from the start of a load";
    // Downloads take real time: frames go on, a millisecond apart, for at most five seconds.
    for (int i = 0; i < 5000 && !(done ? done() : gm->QuizPointsLoaded(0)); ++i) {
      engine.Frame(0.01f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Members are destroyed in reverse order: the engine goes first, then the server, then the text
  // and the folder they use.
  test::TempDir dir;
  std::string slips;  // served at /slips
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

// The counts the score board reads, in subject order.
std::vector<int> Counts(const GameMaster& gm) {
  return {gm.questionNumMates, gm.questionNumLlengua, gm.questionNumMedi, gm.questionNumAngles,
          gm.questionNumCastella};
}

// The downloads fail in different ways: a 404, one quiz too few, broken content and an empty body.
// The outcome must be the same for all of them.
TEST_F(GameMasterContentTest, EveryFailureLogsOneLineAndPlaysTheDefaultCountingIt) {
  Quizes fallback = gm->GetDefaultJsonData();
  ASSERT_GE(fallback.quizes.size(), 22u);
  std::vector<int> expected(5, 0);
  // Counted here by hand, not through the splitter. at() throws if a default quiz had a theme
  // outside 0 to 4.
  for (const Quiz& quiz : fallback.quizes) ++expected.at(quiz.theme);

  for (const char* path : {"missing", "short", "broken", "empty"}) {
    // A good download first: its counts (Medi 18) must not stay on the board of the default.
    Load("good");
    ASSERT_EQ(Counts(*gm), (std::vector<int>{2, 1, 18, 0, 1}));
    LogCapture log;
    Load(path);
    ASSERT_TRUE(gm->QuizPointsLoaded(0)) << path;
    // The default plays at its full length, which may be more than the 22 quizzes a download is
    // cut to.
    EXPECT_EQ(gm->GetQuizPoints(0)->quizes.size(), fallback.quizes.size()) << path;
    EXPECT_EQ(gm->GetQuizPoints(0)->quizes[0].title, fallback.quizes[0].title) << path;
    // The packaged mark tells where a quiz's media are found, so it must be set on the default
    // and, as checked after the loop, be clear again on the next download.
    EXPECT_TRUE(gm->GetQuizPoints(0)->quizes[0].packaged) << path;
    EXPECT_EQ(log.Errors().size(), 1u) << path;
    EXPECT_EQ(Counts(*gm), expected) << path;
  }
  Load("good");
  EXPECT_FALSE(gm->GetQuizPoints(0)->quizes[0].packaged) << "downloaded media come from the server";
}

TEST_F(GameMasterContentTest, AModuleNamingItsOwnDefaultPlaysAndCountsThatOne) {
  // A second module whose download works: its counts are on the board before the first fails.
  gm->allModules.resize(2);
  gm->allModules[1].urlJson = "good";
  gm->LoadJsonData(1);
  // Load handles module 0 only, so the wait for module 1 is written out here.
  for (int i = 0; i < 5000 && !gm->QuizPointsLoaded(1); ++i) {
    engine.Frame(0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(Counts(*gm), (std::vector<int>{2, 1, 18, 0, 1}));

  // Set only now, before module 0 is loaded for the first time.
  gm->allModules[0].defaultQuizes = "resources/default-cicle-inicial.json";
  LogCapture log;
  Load("missing");
  ASSERT_TRUE(gm->QuizPointsLoaded(0));
  const Quizes& played = *gm->GetQuizPoints(0);
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(played.quizes[0].title, gm->GetDefaultJsonData().quizes[0].title);
  std::vector<int> expected(5, 0);
  for (const Quiz& quiz : played.quizes) ++expected.at(quiz.theme);
  // The board holds one set of counts for all modules: those of the default replace module 1's and
  // are not added to them.
  EXPECT_EQ(Counts(*gm), expected);
  for (int n : expected) EXPECT_GT(n, 0) << "every subject has its row";
  // A single quiz must come from the module's own default as well, not from the shared one.
  EXPECT_EQ(gm->GetQuiz(0, 5).title, played.quizes[5].title);
}

// The names are a file that does not exist, a path climbing out with "..", an absolute path and
// one without the resources folder. Each costs one more error line, and then the shared default
// plays.
TEST_F(GameMasterContentTest, AnOwnDefaultThatCannotBeReadGivesWayToTheSharedOne) {
  const Quizes shared = gm->GetDefaultJsonData();
  for (const char* own : {"resources/no-such-default.json", "../assets/catalogue.json",
                          "/etc/passwd", "catalogue.json"}) {
    gm->allModules[0].defaultQuizes = own;
    LogCapture log;
    Load("missing");
    ASSERT_TRUE(gm->QuizPointsLoaded(0)) << own;
    EXPECT_EQ(gm->GetQuizPoints(0)->quizes[0].title, shared.quizes[0].title) << own;
    EXPECT_EQ(log.Errors().size(), 2u) << own << ": the request and the module's own default";
  }
}

// What `content check` rejects is never played: a theme out of range used to stop the map on its
// loading panel, an answer type out of range asked a question with no answers.
TEST_F(GameMasterContentTest, AQuizBreakingAContentRuleIsReplacedByThePackagedQuizOfItsPoint) {
  Quizes content =
      ContentSplitter::Split(test::ReadFixtureText("content/server-22.txt")).value->quizes;
  // The splitter accepts all three broken quizzes, since an unknown theme, a wrong answer type or
  // a false question count still maps to the record. It is the content rules, applied afterwards,
  // that turn them down.
  content.quizes[5].theme = 5;
  content.quizes[8].questions[0].answerType = 7;
  // Quiz 2 has 1 question and now asks for 2. Its negative timer is a second slip, and the log
  // names only the first one and adds "(and 1 more)".
  content.quizes[2].numQuestions =
      static_cast<std::int32_t>(content.quizes[2].questions.size()) + 1;
  content.quizes[2].questions[0].timer = -3;
  // Packed after the last edit, because the server sends this text and not the records.
  slips = ContentPacker::Pack(content);
  const Quizes fallback = gm->GetDefaultJsonData();
  LogCapture log;
  Load("slips");
  ASSERT_TRUE(gm->QuizPointsLoaded(0));
  const std::string module = "Module 0 (Cicle inicial): quiz point ";
  const std::string instead = "; the packaged quiz of that point is played instead";
  // The whole list is compared: one line for each replaced quiz, by quiz point and not in the
  // order edited above, and nothing else.
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{
                module +
                    "2 is not played, quizes[2] \"Quiz 2\": 1 questions, numQuestions asks "
                    "for 2 (and 1 more)" +
                    instead,
                module +
                    "5 is not played, quizes[5] \"Quiz 5\": unknown theme 5 (0 Mates, 1 "
                    "Llengua, 2 Medi, 3 Anglès, 4 Castellà)" +
                    instead,
                module +
                    "8 is not played, quizes[8].questions[0]: answerType 7 is neither 0 (text "
                    "answers) nor 1 (picture answers)" +
                    instead}));
  Quizes played = *gm->GetQuizPoints(0);
  for (int k = 0; k < 22; ++k) {
    SCOPED_TRACE(k);
    const bool replaced = k == 2 || k == 5 || k == 8;
    // Only the three broken points take the packaged quiz with the same index; the other 19 keep
    // the downloaded one, so one slip does not cost the whole download.
    EXPECT_EQ(played.quizes[k].title, (replaced ? fallback : content).quizes[k].title);
    EXPECT_TRUE(ContentRules::CheckQuiz(k, played.quizes[k]).empty());
  }
  // The board counts what is played.
  for (const Quiz& quiz : played.quizes) EXPECT_FALSE(quiz.subjectName.empty()) << quiz.title;
  // Counted again from what plays. Counts taken from the download before the replacement would
  // miss quiz 5, whose theme 5 belongs to no subject.
  const SubjectCounts counts = ContentSplitter::CountSubjects(played);
  EXPECT_EQ(gm->questionNumMates, counts.questionNumMates);
  EXPECT_EQ(gm->questionNumLlengua, counts.questionNumLlengua);
  EXPECT_EQ(gm->questionNumMedi, counts.questionNumMedi);
  EXPECT_EQ(gm->questionNumAngles, counts.questionNumAngles);
  EXPECT_EQ(gm->questionNumCastella, counts.questionNumCastella);
}

// The request fails without any answer. The data folder is new and nothing was downloaded before,
// so there is no kept copy and the default plays.
TEST_F(GameMasterContentTest, AnUnreachableServerFallsBackToo) {
  test::RawPort refused(false);
  gm->contentBaseUrl = refused.Url("/");
  LogCapture log;
  Load("good");
  EXPECT_TRUE(gm->QuizPointsLoaded(0));
  EXPECT_EQ(log.Errors().size(), 1u);
}

// No load has been started. GetQuiz answers from the default without keeping it, so the module
// still counts as not loaded afterwards.
TEST_F(GameMasterContentTest, ContentAskedForWhileEmptyIsTheDefault) {
  LogCapture log;
  Quiz q = gm->GetQuiz(0, 3);
  EXPECT_EQ(log.Plain(), std::vector<std::string>{"Json Data is null. Loaded default points"});
  EXPECT_EQ(q.title, gm->GetDefaultJsonData().quizes[3].title);
  EXPECT_FALSE(gm->QuizPointsLoaded(0));
}

TEST_F(GameMasterContentTest, ABrokenInstallLeavesTheContentEmpty) {
  // Neither the download nor the shared default is available now, so there is nothing left to fall
  // back on.
  gm->defaultJsonDataPath = "noSuchResource";
  LogCapture log;
  // Content never arrives here, so the second error line ends the wait; the usual condition would
  // run through all 5000 frames.
  Load("missing", [&] { return log.Errors().size() >= 2; });
  EXPECT_FALSE(gm->QuizPointsLoaded(0));
  EXPECT_EQ(log.Errors().size(), 2u) << "the request and the missing default";
}

}  // namespace
}  // namespace camins
