// Quizzes written to break the quiz screen: markup in texts, texts far too long for their panel,
// huge pools, answer counts and timers out of range, media addresses with other schemes or to
// other ports. The screen goes on with at most one log line for each fault.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "engine/base/Log.h"
#include "quiz/QuizFixture.h"
#include "support/HttpTestServer.h"

namespace camins::test {
namespace {

// Runs the quiz screen against a local content server that answers 404 to each GET and keeps the
// path it was asked for. A test builds a quiz in code, hands it to Start, steps frames and waits,
// and then reads the state of hud and the captured log. A fetch shows up in Requested(), so a test
// can also prove that none was made.
class QuizHostile : public QuizScreen {
 protected:
  QuizHostile() {
    // The pattern is a regular expression that matches any path, so no address reaches a route
    // that would succeed.
    server.server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      requested.push_back(req.path);
      res.status = 404;
    });
    gm->contentBaseUrl = server.Url("/");
  }
  bool FramesUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Returns a copy made under the lock, so the caller can look through it while the server goes on
  // writing.
  std::vector<std::string> Requested() {
    std::lock_guard<std::mutex> lock(mutex);
    return requested;
  }
  // The label's laid-out lines fit its rectangle, and the rectangle lies inside `panel`.
  static void ExpectInside(Text& label, GameObject& panel) {
    // Two checks are needed: a rectangle inside the panel says nothing about text that spills out
    // of the rectangle. Sizes come from rect() and positions from ScreenRect(), so both boxes are
    // compared in the same space. The 0.5 allows for rounding.
    SCOPED_TRACE(label.gameObject().name());
    Rect r = label.rectTransform().rect();
    EXPECT_LE(label.renderedWidth(), r.width + 0.5f);
    EXPECT_LE(label.renderedHeight(), r.height + 0.5f);
    Rect inner = label.rectTransform().ScreenRect();
    Rect outer = RectTransform::Of(panel).ScreenRect();
    EXPECT_GE(inner.xMin(), outer.xMin() - 0.5f);
    EXPECT_GE(inner.yMin(), outer.yMin() - 0.5f);
    EXPECT_LE(inner.xMax(), outer.xMax() + 0.5f);
    EXPECT_LE(inner.yMax(), outer.yMax() + 0.5f);
  }

  // Guards requested, which the handler fills on a server thread while the test body may be
  // reading it.
  std::mutex mutex;
  std::vector<std::string> requested;
  // Last, so that it stops serving before what its handler writes to is gone.
  HttpTestServer server;
};

TEST_F(QuizHostile, MarkupLookingTextsAreShownAsTheyStand) {
  LogCapture log;
  // Tags, brace and percent placeholders, an entity and a backslash followed by n: any formatting
  // step along the way would alter the string and break the equality below.
  const std::string title = "<b>Negreta</b> <color=#f00>vermell</color> {0} %s%n &amp; \\n ${x}";
  const std::string right = "<size=400>R</size>";
  Start(MakeQuiz({Ask(title, {Ans(right, true), Ans("<i>W1"), Ans("</a>"), Ans("%d%d%d")})}, 1));
  Frames(1);
  EXPECT_EQ(hud->questionText->text, title);
  std::vector<std::string> shown = ShownTexts();
  // Compared without order but with repeats, because the test does not know in which place each
  // answer lands.
  std::multiset<std::string> got(shown.begin(), shown.end());
  EXPECT_EQ(got, (std::multiset<std::string>{right, "<i>W1", "</a>", "%d%d%d"}));
  ASSERT_TRUE(Press("TextAnswer_" + std::to_string(TextAnswerAt(right))));
  Wait(1.05f);
  EXPECT_EQ(hud->numCorrectAnswers, 1);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(QuizHostile, LongTextsShrinkOrAreCutAndNeverLeaveTheirPanel) {
  std::string words;
  // Gives 10 words of 9 characters, 90 of 10 and 300 of 11, spaces included: 4290 characters with
  // plenty of places to break a line.
  for (int i = 0; i < 400; ++i) words += "paraula" + std::to_string(i) + " ";
  // Without a space there is nowhere to wrap, so only shrinking or cutting can make it fit.
  const std::string oneWord(3000, 'm');
  const std::string accents = [] {
    std::string s;
    // Each round is 11 characters but 20 bytes in UTF-8, so code that measures or cuts by bytes
    // gives a different result from code that counts letters.
    for (int i = 0; i < 800; ++i) s += "àèéíòóúç·l ";
    return s;
  }();
  struct Case {
    const char* what;
    std::string text;
    bool picture;
  };
  const Case cases[] = {{"many words", words, false},
                        {"one endless word", oneWord, false},
                        {"accented letters", accents, false},
                        {"many words beside a picture", words, true}};
  GameObject* card = Shown("Question");
  ASSERT_NE(card, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Questions q = Ask(c.text, {Ans(c.text, true), Ans(words), Ans(oneWord), Ans("W3")});
    if (c.picture) q.image = "pictures/none.png";
    Start(MakeQuiz({q}, 1));
    Frames(2);
    // A question with a picture puts its title in a different label, so the check has to follow
    // the case. The picture itself answers 404 here.
    Text& label = c.picture ? *hud->questionImgText : *hud->questionText;
    EXPECT_TRUE(label.enabled());
    EXPECT_FALSE(label.text.empty());
    ExpectInside(label, *card);
    for (int p = 0; p < 4; ++p) {
      GameObject* answer = Shown("TextAnswer_" + std::to_string(p));
      ASSERT_NE(answer, nullptr);
      ExpectInside(*answer->GetComponentInChildren<Text>(), *answer);
    }
    // Short texts after long ones get their full size back.
    Start(MakeQuiz({Ask("Curta", {Ans("R", true), Ans("W1")}, 2)}, 1));
    Frames(1);
    EXPECT_EQ(hud->questionText->text, "Curta");
    EXPECT_EQ(hud->questionText->fontSize, 56);
  }
}

TEST_F(QuizHostile, TenThousandQuestionsArePlayedWithoutRepeats) {
  Start(MakeQuiz(Pool(10000), 12));
  std::set<std::string> asked;
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    // insert reports false in second when the title is already in the set, which is how a repeated
    // question is caught.
    EXPECT_TRUE(asked.insert(hud->actualQuestion.title).second) << hud->actualQuestion.title;
    Answer(true);
    Wait(1.05f);
  }
  EXPECT_TRUE(hud->resultsObj->activeSelf());
  EXPECT_EQ(hud->scoreText->text, "12/12");
  // Each question drawn leaves the list, so 9988 of the 10000 remain; this is what keeps a
  // question from coming up twice.
  EXPECT_EQ(hud->questionList.size(), 10000u - 12u);
}

TEST_F(QuizHostile, CountsOutOfRangeEndThePlayCleanly) {
  struct Case {
    const char* what;
    int numQuestions;
    int pool;
  };
  const Case cases[] = {{"no question asked", 0, 3},
                        {"a negative count", -7, 3},
                        {"a count far beyond the pool", INT_MAX, 3},
                        {"a count beyond the pool", 5, 3},
                        {"an empty pool", 5, 0},
                        {"an empty pool and no question asked", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    Start(MakeQuiz(Pool(c.pool), c.numQuestions));
    Frames(1);
    // The bound is the pool and not the count: INT_MAX asked from a pool of three may give three
    // frames at most.
    EXPECT_LE(hud->questionFrames.size(), std::size_t(c.pool)) << "no strip frame never asked";
    // Gives at most one answer for each question in the pool. With an empty pool the loop does not
    // run at all, so the results must already be up after the first frame.
    for (int i = 0; i < c.pool && !hud->resultsObj->activeSelf(); ++i) {
      Answer(true);
      Wait(1.05f);
    }
    EXPECT_TRUE(hud->resultsObj->activeSelf());
    // Every question asked answered right, but fewer asked than the quiz counts: no praise, no
    // star and no confetti for what was never asked.
    EXPECT_NE(hud->resultText->text, hud->winString);
    EXPECT_FALSE(hud->resultsStar.fill->activeSelf());
    EXPECT_FALSE(hud->resultsStar.glow->activeSelf());
    EXPECT_LE(log.Lines().size(), 1u);
  }
}

TEST_F(QuizHostile, AHundredAnswersShowFourAndTooFewIsOneLine) {
  std::vector<Answers> many = {Ans("R", true)};
  // Adds W1 to W99 to the right answer, 100 in all, with the right one first in the list.
  for (int i = 1; i < 100; ++i) many.push_back(Ans("W" + std::to_string(i)));
  {
    LogCapture log;
    Start(MakeQuiz({Ask("Cent", many, 100)}, 1));
    Frames(1);
    EXPECT_EQ(ShownTexts().size(), 4u);
    // Four places for 100 answers must still include the right one, or the question could not be
    // won.
    EXPECT_GE(TextAnswerAt("R"), 0);
    EXPECT_TRUE(log.Lines().empty());
  }
  {
    LogCapture log;
    Start(MakeQuiz({Ask("Poques", {Ans("R", true), Ans("W1")}, 100)}, 1));
    Frames(1);
    EXPECT_EQ(ShownTexts().size(), 2u);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("too few wrong answers"), std::string::npos);
  }
  {
    LogCapture log;
    Start(MakeQuiz({Ask("Negatiu", {Ans("R", true), Ans("W1")}, -100)}, 1));
    Frames(1);
    // A count below one still leaves the right answer on screen, and is not worth a log line.
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"R"});
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST_F(QuizHostile, ANegativeTimerIsNoLimitAndAHugeOneCountsDown) {
  settings().timeLimit = true;
  Start(MakeQuiz(Pool(1, -30), 1));
  Frames(1);
  EXPECT_EQ(hud->timeText->text, "∞");
  // Taken as a plain number, -30 would have run out long before these three seconds are over.
  Wait(3);
  EXPECT_FALSE(hud->resultsObj->activeSelf()) << "the question still waits for an answer";
  EXPECT_TRUE(Press("TextAnswer_0"));
  Wait(1.05f);
  EXPECT_TRUE(hud->resultsObj->activeSelf());

  Start(MakeQuiz(Pool(1, INT_MAX), 1));
  Frames(1);
  EXPECT_EQ(hud->timeText->text, std::to_string(INT_MAX) + "s");
  Wait(2.05f);
  // Expects exactly 2147483645. A float cannot hold that: its steps are 128 apart at this size, so
  // the countdown needs a wider or an integer type.
  EXPECT_EQ(hud->timeText->text, std::to_string(INT_MAX - 2) + "s");
  Answer(true);
  Wait(1.05f);
  EXPECT_EQ(hud->scoreText->text, "1/1");
}

TEST_F(QuizHostile, AddressesWithOtherSchemesAreNeverFetched) {
  // The upper-case scheme and the one without slashes must be recognised too, and not taken for
  // relative paths.
  const std::string addresses[] = {"file:///etc/passwd", "FILE:../../data.sav",
                                   "ftp://127.0.0.1/sound.mp3", "gopher://127.0.0.1:70/x",
                                   "file:pictures/arbre.png"};
  for (const std::string& a : addresses) {
    SCOPED_TRACE(a);
    LogCapture log;
    Questions q = Pool(1)[0];
    q.image = a;
    q.audio = a;
    // Both answers share one address, yet each must log its own line.
    Questions pictures = Ask("Fotos", {PicAns(a, true), PicAns(a)}, 2);
    pictures.answerType = 1;
    Start(MakeQuiz({q, pictures}, 2));
    Frames(1);
    Wait(0.3f);
    // The two questions come in either order, so the control to press depends on which one is up.
    ASSERT_TRUE(Press(hud->actualQuestion.answerType == 1 ? "ImgAnswer_0" : "TextAnswer_0"));
    Wait(1.05f);
    Wait(0.3f);
    EXPECT_FALSE(hud->questionImage->enabled());
    EXPECT_FALSE(hud->questionAudio->clip);
    // Picture, sound, and the two picture answers: one line each.
    EXPECT_EQ(log.Lines().size(), 4u);
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.text.find("refused"), std::string::npos);
  }
  // The message is evaluated only when the check fails, so an empty list is not indexed.
  EXPECT_TRUE(Requested().empty()) << Requested()[0];
}

TEST_F(QuizHostile, AddressesToOtherLocalPortsFailWithOneLineEach) {
  RawPort closed(false);
  RawPort silent(true);
  for (const std::string& a : {closed.Url("/p.png"), silent.Url("/p.png")}) {
    SCOPED_TRACE(a);
    LogCapture log;
    Questions q = Pool(1)[0];
    q.image = a;
    q.audio = a;
    Start(MakeQuiz({q}, 1));
    Frames(1);
    Wait(0.5f);
    Answer(true);
    Wait(1.05f);
    Frames(5);
    EXPECT_TRUE(hud->resultsObj->activeSelf()) << "the play went on";
    EXPECT_FALSE(hud->questionImage->enabled());
    // An upper bound, since the play must not wait for the fetches to end.
    EXPECT_LE(log.Lines().size(), 2u) << "at most one line for the picture and one for the sound";
  }
}

}  // namespace
}  // namespace camins::test
