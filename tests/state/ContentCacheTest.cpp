// A module's last good download kept in the data folder: played when its server cannot be
// reached, skipped with one line when damaged, and never in place of an answer the server gave.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/files/Files.h"
#include "state/ContentCache.h"
#include "state/ContentRules.h"
#include "state/GameMaster.h"
#include "state/Settings.h"
#include "support/FaultyFileWriter.h"
#include "support/Fixtures.h"
#include "support/HttpTestServer.h"

namespace camins {
namespace {

using namespace std::chrono_literals;

// What the content server answers at /quizes.txt.
enum class Answer { First, Second, NotFound, Silent };

// Fixture with a real HTTP server, an engine and one module whose content address is that server's
// /quizes.txt. A test sets the answer, calls Load, then changes the answer or resets the server
// and loads again; the data folder stays the same throughout, so what one load keeps is there for
// the next.
class ContentCacheTest : public testing::Test {
 protected:
  // second is built from first, so first must stay declared above it. It is a separate text: a
  // later edit of first does not reach it.
  ContentCacheTest()
      : first(test::ReadFixtureText("content/server-22.txt")), second(Renamed(first)) {
    engine.paths().dataDir = dir.Path();
    server = std::make_unique<test::HttpTestServer>();
    // The handler runs on a server thread and looks at the answer on each request, which is why
    // the answer and the release flag are atomic and a test can switch between two loads.
    server->server.Get("/quizes.txt", [this](const httplib::Request&, httplib::Response& r) {
      switch (answer.load()) {
        case Answer::First:
          return r.set_content(first, "text/plain");
        case Answer::Second:
          return r.set_content(second, "text/plain");
        case Answer::NotFound:
          r.status = 404;
          return r.set_content("Not found", "text/plain");
        case Answer::Silent:
          // Silence lasts at most 300 x 10 ms = 3 s, and ends within about one step once released
          // is set.
          for (int i = 0; i < 300 && !released; ++i) std::this_thread::sleep_for(10ms);
          return r.set_content(first, "text/plain");
      }
    });
    GameObject& go = Instantiate(
        [this](GameObject& o) {
          o.AddComponent<Settings>();
          auto& master = o.AddComponent<GameMaster>();
          master.allModules.resize(1);
          master.allModules[0].name = "Cicle inicial";
          master.allModules[0].urlJson = "quizes.txt";
          master.defaultJsonDataPath = "defaultQuizes";
          master.contentBaseUrl = server->Url("/");
        },
        nullptr, "GameMaster");
    gm = go.GetComponent<GameMaster>();
    // Taken while the server exists, because tests still need the address as the cache's key after
    // server.reset().
    address = gm->ContentAddress(0);
  }
  // The body runs before the members are destroyed, so a handler still sleeping in the Silent loop
  // is let go first.
  ~ContentCacheTest() override { released = true; }

  // The same content with another first quiz title: a teacher's newer upload.
  static std::string Renamed(std::string text) {
    // The 8 characters are Quiz 0 and its two quotes. The text must contain them: with no match,
    // replace would throw std::out_of_range.
    text.replace(text.find("\"Quiz 0\""), 8, "\"Quiz nou\"");
    return text;
  }

  // Loads the module and runs frames until its content is there; the seconds it took.
  double Load() {
    const auto start = std::chrono::steady_clock::now();
    gm->LoadJsonData(0);
    // Loading empties the module's content first, so this also waits properly on a second load. It
    // gives up after 8000 frames, at least 8 s, and the expectation below then fails.
    for (int i = 0; i < 8000 && !gm->QuizPointsLoaded(0); ++i) {
      engine.Frame(0.01f);
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(gm->QuizPointsLoaded(0));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  std::string FirstTitle() { return gm->GetQuizPoints(0)->quizes.at(0).title; }
  std::string DefaultTitle() { return gm->GetDefaultJsonData().quizes.at(0).title; }

  // Not const, because a test may put a slip into it; that has to happen before the load that
  // should serve it.
  std::string first;
  const std::string second;
  std::atomic<Answer> answer{Answer::First};
  std::atomic<bool> released{false};
  test::TempDir dir;
  std::unique_ptr<test::HttpTestServer> server;
  // Declared after the folder and the server, so the engine is destroyed before either of them.
  Engine engine;
  GameMaster* gm = nullptr;
  std::string address;
};

// Two different downloads come first, so the copy that plays must be the replaced one and not
// merely the first ever kept.
TEST_F(ContentCacheTest, WithTheServerGoneTheLastGoodDownloadPlays) {
  Load();
  answer = Answer::Second;
  Load();
  ASSERT_EQ(FirstTitle(), "Quiz nou");
  server.reset();  // the teacher's computer is switched off

  LogCapture log;
  Load();
  EXPECT_EQ(FirstTitle(), "Quiz nou") << "the newer of the two downloads";
  EXPECT_EQ(gm->GetQuizPoints(0)->quizes.size(), 22u);
  // Playing the copy is logged, but not as an error: the request's failure is the single error
  // line.
  ASSERT_EQ(log.Errors().size(), 1u) << "the failed request's line stays";
  EXPECT_TRUE(
      log.Contains("Module 0 (Cicle inicial): the server cannot be reached; the content "
                   "last downloaded plays"));
  // The next start of the game finds it too: nothing of it lives only in memory.
  ContentCache again(dir.Path());
  // A new cache object on the same folder can only know what is on disk, and must return the
  // server's text byte for byte.
  EXPECT_EQ(again.Load(address), second);
}

// The copy is kept as the server sent it, slips and all: what the content rules reject is
// replaced again when it plays, as on the day it came.
TEST_F(ContentCacheTest, AKeptCopyIsCheckedByTheContentRulesAgain) {
  // The 10 characters are the quoted member name, colon and space (9) plus the one-digit value, so
  // the text keeps its length and only the theme becomes 5.
  first.replace(first.find("\"theme\": "), 10, "\"theme\": 5");  // the first quiz's
  Load();
  const std::string replaced = gm->GetQuizPoints(0)->quizes.at(0).title;
  ASSERT_NE(replaced, "Quiz 0") << "not played the day it came either";
  // The cache holds the server's text, not the corrected quizzes, so the rules must run again on
  // each load from it.
  ASSERT_TRUE(ContentCache(dir.Path()).Load(address)) << "kept, slip and all";
  server.reset();
  LogCapture log;
  Load();
  EXPECT_TRUE(
      log.Contains("Module 0 (Cicle inicial): the server cannot be reached; the content "
                   "last downloaded plays"));
  ASSERT_EQ(log.Errors().size(), 2u) << "the request's line and the slip's";
  EXPECT_NE(log.Errors()[1].find("unknown theme 5"), std::string::npos) << log.Errors()[1];
  for (std::size_t k = 0; k < 22; ++k)
    EXPECT_EQ(ContentRules::CheckQuiz(k, gm->GetQuizPoints(0)->quizes.at(k)),
              std::vector<std::string>{});
  EXPECT_EQ(gm->GetQuizPoints(0)->quizes.at(0).title, replaced);
}

TEST_F(ContentCacheTest, ASilentServerGetsAFewSecondsWhenACopyIsKept) {
  Load();
  // The 300 ms wait is far below the handler's 3 s. The late answer would carry the same title, so
  // only the elapsed time and the error line show that the copy played.
  gm->contentCache().networkWait = 300ms;
  answer = Answer::Silent;
  LogCapture log;
  const double seconds = Load();
  EXPECT_EQ(FirstTitle(), "Quiz 0");
  EXPECT_LT(seconds, 2.5) << "not the usual 30 s of silence";
  EXPECT_EQ(log.Errors().size(), 1u);
}

// A 404 is an answer: the default plays although a good copy is on disk, and the next good answer
// is used as usual.
TEST_F(ContentCacheTest, AnAnswerTheServerGaveIsNeverReplacedByTheCopy) {
  Load();
  answer = Answer::NotFound;
  Load();
  EXPECT_EQ(FirstTitle(), DefaultTitle()) << "the server is there and says no";
  answer = Answer::Second;
  Load();
  EXPECT_EQ(FirstTitle(), "Quiz nou");
}

TEST_F(ContentCacheTest, ADamagedCopyIsSkippedWithOneLineAndTheDefaultPlays) {
  Load();
  const std::string file = ContentCache(dir.Path()).PathFor(address);
  // The intact bytes are read once; each case overwrites the file from them, so no case depends on
  // the one before.
  const std::string good = *Files::ReadAll(file);
  server.reset();
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  // One flipped bit in the middle leaves the length unchanged, so checking the size alone would
  // not notice it.
  flipped[good.size() / 2] ^= 0x20;
  const Case cases[] = {
      {"a changed byte", flipped},
      {"cut short", good.substr(0, good.size() - 40)},
      {"empty", ""},
      {"not a kept copy", first},
  };
  for (const Case& c : cases) {
    test::WriteBytes(file, std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()));
    LogCapture log;
    Load();
    EXPECT_EQ(FirstTitle(), DefaultTitle()) << c.what;
    ASSERT_EQ(log.Errors().size(), 2u) << c.what << ": the request's line and the copy's";
    // The errors come in the order of the attempts: first the request, then the copy.
    EXPECT_NE(log.Errors()[1].find(" is damaged; it is not used"), std::string::npos)
        << c.what << ": " << log.Errors()[1];
  }
}

TEST_F(ContentCacheTest, AContentThatNoLongerSplitsIsSkippedToo) {
  ContentCache cache(dir.Path());
  // Stored through the cache, so the file itself is intact; it is the text, one quiz where 22 are
  // needed, that fails in the splitter and gives a different message from damage.
  ASSERT_TRUE(cache.Store(address, "[[{\"title\": \"only one\"}]]"));
  server.reset();
  LogCapture log;
  Load();
  EXPECT_EQ(FirstTitle(), DefaultTitle());
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_NE(log.Errors()[1].find("the content kept from the last download does not fit"),
            std::string::npos);
}

TEST(ContentCacheFiles, AFailedWriteKeepsTheOldCopyAndSaysSo) {
  test::TempDir dir;
  test::FaultyFileWriter writer(test::FaultyFileWriter::Step::None);
  ContentCache cache(dir.Path(), writer);
  ASSERT_TRUE(cache.Store("http://a/quizes.txt", "old"));
  // Store returns false both when nothing needed writing and when writing failed; in the failing
  // cases below an error line tells them apart.
  EXPECT_FALSE(cache.Store("http://a/quizes.txt", "old")) << "the same text is not written again";
  for (auto step : {test::FaultyFileWriter::Step::Write, test::FaultyFileWriter::Step::Rename}) {
    // Whether the write or the rename fails, the new text must not have touched the old copy.
    writer.FailAt(step);
    LogCapture log;
    EXPECT_FALSE(cache.Store("http://a/quizes.txt", "new"));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(cache.Load("http://a/quizes.txt"), "old");
  }
  // Each address has its own copy; one with another's file name is not taken for it.
  writer.FailAt(test::FaultyFileWriter::Step::None);
  ASSERT_TRUE(cache.Store("http://b/quizes.txt", "b"));
  EXPECT_EQ(cache.Load("http://a/quizes.txt"), "old");
  // The copied file is intact but belongs to address b. Loading it for c gives nothing and logs
  // nothing: it counts as no copy, not as a damaged one.
  std::filesystem::copy_file(cache.PathFor("http://b/quizes.txt"),
                             cache.PathFor("http://c/quizes.txt"));
  LogCapture log;
  EXPECT_EQ(cache.Load("http://c/quizes.txt"), std::nullopt);
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace camins
