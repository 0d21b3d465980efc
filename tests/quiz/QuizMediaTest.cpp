// Question pictures and sounds fetched from a content server on 127.0.0.1: the fade-in, the
// question sound and its replay control, picture answers, failures, and late arrivals dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "quiz/QuizFixture.h"
#include "support/HttpTestServer.h"

namespace camins::test {
namespace {

// Fetches question media from a local server with a 32 × 16 picture, a 256 × 256 one and a sound,
// plus a /slow/ route that keeps its reply back until release is set. Addresses are relative to
// contentBaseUrl, so "pictures/small.png" is asked for as /pictures/small.png. Tests step frames
// until a picture is enabled or a sound is counted as played. The size of the sprite then tells
// which file is on screen, and the list of plays tells which sounds were started and how often.
class QuizMedia : public QuizScreen {
 protected:
  QuizMedia() {
    tone = ReadFixtureText("audio/tone.mp3");
    small = ReadFixtureText("pictures/two-halves.png");  // 32 × 16
    big = Files::ReadAll(Resources::AssetPath("content/cicle-inicial/pictures/arbre.png")).value();
    Serve("/pictures/small.png", small, "image/png");
    Serve("/pictures/big.png", big, "image/png");
    Serve("/sounds/tone.mp3", tone, "audio/mpeg");
    // Holds a server thread in the loop until release is set, then picks the body by the rest of
    // the address: "late.mp3" gets the sound, anything without ".mp3" the small picture.
    server.server.Get("/slow/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      bool sound = req.matches[1].str().find(".mp3") != std::string::npos;
      res.set_content(sound ? tone : small, sound ? "audio/mpeg" : "image/png");
    });
    gm->contentBaseUrl = server.Url("/");
  }
  // Runs before the members are destroyed, so a handler still waiting in /slow/ gets out of its
  // loop and does not hold up the server when it stops.
  ~QuizMedia() override { release = true; }

  void Serve(const std::string& path, const std::string& body, const char* type) {
    // The handler keeps its own copies of the body and the type, as it is called long after Serve
    // has returned.
    server.server.Get(path, [body, type](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, type);
    });
  }
  static Questions WithMedia(const std::string& image, const std::string& sound) {
    Questions q = Pool(1)[0];
    q.image = image;
    q.audio = sound;
    return q;
  }
  // Counts starts under exactly this address since the test began. The total is not reset between
  // quizzes, so a later check for 1 means nothing was played again.
  long Plays(const std::string& name) {
    return std::count(audio.plays().begin(), audio.plays().end(), name);
  }

  std::string tone, small, big;
  // Atomic because the test thread sets it while a server thread polls it.
  std::atomic<bool> release{false};
  // Declared last and so destroyed first, while the bodies and the flag that its handlers read
  // still exist.
  HttpTestServer server;
};

TEST_F(QuizMedia, AQuestionPictureIsHiddenUntilItArrivesThenFadesIn) {
  Start(MakeQuiz({WithMedia("pictures/small.png", "")}, 1));
  Frames(1);
  EXPECT_TRUE(hud->questionImageObj->activeSelf());
  // While the download runs the holder is active but its image is not drawn, so no blank box
  // shows.
  EXPECT_FALSE(hud->questionImage->enabled());
  ASSERT_TRUE(FramesUntil([&] { return hud->questionImage->enabled(); }));
  EXPECT_EQ(hud->questionImage->sprite.pivot, Vector2(0.5f, 0.5f));
  EXPECT_LT(hud->questionImage->color.a, 0.1f);
  // Half of the fade. The expected alpha is sin(π/4), about 0.71, where a linear fade would give
  // 0.5 and fail the 0.06 tolerance.
  Wait(0.3f);
  // Sine-out: well past half way at half the time.
  EXPECT_NEAR(hud->questionImage->color.a, std::sin(0.5f * 3.14159265f / 2), 0.06f);
  // Now 0.65 s in all, past the end of the fade, so the colour must be exactly white.
  Wait(0.35f);
  EXPECT_EQ(hud->questionImage->color, Color::White());
}

TEST_F(QuizMedia, AMissingPictureIsAPlainLogLineAndNoEmptyBox) {
  LogCapture log;
  Start(MakeQuiz({WithMedia("pictures/nowhere.png", "")}, 1));
  Frames(1);
  ASSERT_TRUE(FramesUntil([&] { return !log.Plain().empty(); }));
  // Leaves time for a second line to turn up before the lines are counted.
  Wait(0.2f);
  std::vector<std::string> plain = log.Plain();
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_NE(plain[0].find("404"), std::string::npos) << plain[0];
  EXPECT_TRUE(log.Errors().empty());
  // After a failure the whole holder goes, unlike during loading, when only the image is off.
  EXPECT_FALSE(hud->questionImageObj->activeSelf());
  EXPECT_TRUE(Press("TextAnswer_0")) << "the question is still asked";
}

TEST_F(QuizMedia, APictureThatArrivesAfterItsQuestionIsDropped) {
  LogCapture log;
  Quiz quiz =
      MakeQuiz({WithMedia("slow/late.png", "slow/late.mp3"), WithMedia("pictures/big.png", "")}, 2);
  // Draws are random: start again until the slow question is the one on screen first.
  for (std::uint32_t seed = 1; seed < 50; ++seed) {
    engine.random().InitState(seed);
    Start(quiz);
    Frames(1);
    if (hud->actualQuestion.image == "slow/late.png") break;
    hud->CompleteQuizDebug();
  }
  // Starts given up in the loop above may have logged dropped media of their own; only lines from
  // the start that was kept count.
  log.Clear();
  ASSERT_EQ(hud->actualQuestion.image, "slow/late.png");
  Answer(true);
  Wait(1.05f);
  ASSERT_EQ(hud->actualQuestion.image, "pictures/big.png");
  // Set only once the next question is up, so both slow replies are certain to come too late.
  release = true;
  ASSERT_TRUE(FramesUntil([&] { return hud->questionImage->enabled(); }));
  Wait(0.5f);
  // The slow route serves the 32 × 16 picture, so 256 × 256 proves that the late one did not take
  // its place.
  EXPECT_EQ(hud->questionImage->sprite.rect, Rect(0, 0, 256, 256)) << "the next question's own";
  EXPECT_EQ(Plays("slow/late.mp3"), 0);
  EXPECT_TRUE(log.Contains("picture slow/late.png dropped: its question is no longer shown"));
  EXPECT_TRUE(log.Contains("sound slow/late.mp3 dropped: its question is no longer asked"));
}

// Downloaded media are decoded while the frames go on; what is still decoding when its question
// ends is dropped there, and the next question gets its own.
TEST_F(QuizMedia, MediaStillDecodingWhenTheirQuestionEndsAreDropped) {
  LogCapture log;
  // With both held, decoding stays pending until Release, which fixes an order that would
  // otherwise depend on timing.
  renderer.later.hold = true;
  audio.later.hold = true;
  Start(MakeQuiz({WithMedia("pictures/small.png", "sounds/tone.mp3"),
                  WithMedia("pictures/big.png", "sounds/tone.mp3")},
                 2));
  Frames(1);
  // The draw decides which question comes first, so the expected log lines and size are worked out
  // from this.
  const std::string first = hud->actualQuestion.image;
  // One held job of each kind means the downloads are over and only the decoding is outstanding.
  ASSERT_TRUE(FramesUntil([&] { return renderer.later.Held() == 1 && audio.later.Held() == 1; }));
  Wait(0.5f);
  EXPECT_FALSE(hud->questionImage->enabled());
  EXPECT_EQ(Plays("sounds/tone.mp3"), 0);
  Answer(true);
  Wait(1.05f);
  ASSERT_NE(hud->actualQuestion.image, first);
  EXPECT_TRUE(log.Contains("picture " + first + " dropped: its question is no longer shown"));
  EXPECT_TRUE(log.Contains("sound sounds/tone.mp3 dropped: its question is no longer asked"));

  // The first question's jobs are still held beside those of the second. Releasing them together
  // lets the outdated results finish too, and they must not reach the screen.
  ASSERT_TRUE(FramesUntil([&] { return renderer.later.Held() == 2 && audio.later.Held() == 2; }));
  renderer.later.Release();
  audio.later.Release();
  ASSERT_TRUE(FramesUntil([&] { return hud->questionImage->enabled(); }));
  const Rect own = first == "pictures/small.png" ? Rect(0, 0, 256, 256) : Rect(0, 0, 32, 16);
  EXPECT_EQ(hud->questionImage->sprite.rect, own) << "the next question's own";
  // Both questions use the same sound address, so a dropped clip that played after all would make
  // this 2.
  EXPECT_EQ(Plays("sounds/tone.mp3"), 1);
}

TEST_F(QuizMedia, TheQuestionSoundPlaysOnArrivalAndTheControlReplaysIt) {
  settings().soundON = false;  // silences taps, never the question's own sound
  // Both questions carry the sound, so the order of the draw does not matter.
  Start(MakeQuiz({WithMedia("", "sounds/tone.mp3"), WithMedia("", "sounds/tone.mp3")}, 2));
  Frames(1);
  ASSERT_TRUE(IsShown("QuestionSoundButton"));
  EXPECT_TRUE(Shown("QuestionSoundButton")->GetComponent<Image>()->enabled());
  ASSERT_TRUE(FramesUntil([&] { return Plays("sounds/tone.mp3") == 1; }));
  EXPECT_TRUE(hud->questionAudio->isPlaying());
  ASSERT_TRUE(Press("QuestionSoundButton"));
  EXPECT_FALSE(hud->questionAudio->isPlaying()) << "a tap while it plays stops it";
  ASSERT_TRUE(Press("QuestionSoundButton"));
  EXPECT_TRUE(hud->questionAudio->isPlaying());
  EXPECT_EQ(Plays("sounds/tone.mp3"), 2) << "and the next plays it from the start";
  Answer(true);
  EXPECT_FALSE(hud->questionAudio->isPlaying()) << "answering stops it at once";
  // The control is locked from the answer until the next question is up, so the sound cannot be
  // started again in between.
  EXPECT_FALSE(Shown("QuestionSoundButton")->GetComponent<Button>()->IsInteractable());
  Wait(1.05f);
  EXPECT_TRUE(Shown("QuestionSoundButton")->GetComponent<Button>()->IsInteractable());
  settings().soundON = true;
}

TEST_F(QuizMedia, WithoutTheReplaySettingTheSoundPlaysOnceAndItsControlIsNotDrawn) {
  settings().repeatSound = false;
  Start(MakeQuiz({WithMedia("", "sounds/tone.mp3")}, 1));
  Frames(1);
  ASSERT_TRUE(IsShown("QuestionSound"));
  // The holder stays active and only the button's image is off: the sound still belongs to the
  // question.
  EXPECT_FALSE(Shown("QuestionSoundButton")->GetComponent<Image>()->enabled());
  ASSERT_TRUE(FramesUntil([&] { return Plays("sounds/tone.mp3") == 1; }));
  // A further second in which a repeat would show up in the count.
  Wait(1);
  EXPECT_EQ(Plays("sounds/tone.mp3"), 1);
}

TEST_F(QuizMedia, AFailedSoundHidesTheReplayControlSoNoEarlierClipPlays) {
  LogCapture log;
  Quiz quiz = MakeQuiz({WithMedia("", "sounds/tone.mp3")}, 1);
  Start(quiz);
  Frames(1);
  ASSERT_TRUE(FramesUntil([&] { return Plays("sounds/tone.mp3") == 1; }));
  // Ends the play while the first clip is loaded, which is the state in which an old clip could
  // leak into the next question.
  hud->CompleteQuizDebug();
  Start(MakeQuiz({WithMedia("", "sounds/nowhere.mp3")}, 1));
  Frames(1);
  EXPECT_TRUE(IsShown("QuestionSound"));
  EXPECT_FALSE(hud->questionAudio->clip) << "nothing to replay until the new clip is in";
  ASSERT_TRUE(FramesUntil([&] { return !IsShown("QuestionSound"); }));
  // Still the one play from the first quiz: the failed sound did not fall back on the earlier
  // clip.
  EXPECT_EQ(Plays("sounds/tone.mp3"), 1);
  const std::vector<std::string> plain = log.Plain();
  EXPECT_TRUE(std::any_of(plain.begin(), plain.end(),
                          [](const std::string& l) { return l.find("404") != std::string::npos; }));
}

TEST_F(QuizMedia, PictureAnswersShowTheirPicturesAndAreJudgedByAddress) {
  LogCapture log;
  Questions q;
  q.title = "On és l'arbre?";
  q.numAnswers = 3;
  q.answerType = 1;
  q.answers = {PicAns("pictures/big.png", true), PicAns("pictures/small.png"),
               PicAns("pictures/nowhere.png")};
  Start(MakeQuiz({q}, 1));
  Frames(1);
  EXPECT_EQ(hud->questionText->rectTransform().anchoredPosition(), Vector2(0, -100));
  int rightAt = -1;
  for (int p = 0; p < 3; ++p) {
    GameObject* control = Shown("ImgAnswer_" + std::to_string(p));
    ASSERT_NE(control, nullptr);
    // The answers are placed at random, so the right one is found by its address.
    if (hud->displayAnswers[static_cast<std::size_t>(p)].image == "pictures/big.png") rightAt = p;
  }
  EXPECT_FALSE(IsShown("ImgAnswer_3"));
  EXPECT_TRUE(ShownTexts().empty());
  // Two pictures drawn and one line logged means all three fetches have ended, whichever came
  // first. Waiting for the pictures alone could miss the failure.
  auto arrived = [&] {
    int shown = 0;
    for (int p = 0; p < 3; ++p)
      shown += Shown("ImgAnswer_" + std::to_string(p))->GetComponentInChildren<Image>()->enabled();
    return shown == 2 && log.Plain().size() == 1;
  };
  ASSERT_TRUE(FramesUntil(arrived));
  // Lets the fade-in finish, or the picture's colour would not yet be plain white in the last
  // check.
  Wait(0.7f);
  for (int p = 0; p < 3; ++p) {
    Image* picture = Shown("ImgAnswer_" + std::to_string(p))->GetComponentInChildren<Image>();
    bool missing = hud->displayAnswers[static_cast<std::size_t>(p)].image == "pictures/nowhere.png";
    EXPECT_EQ(picture->enabled(), !missing) << p;
  }
  ASSERT_TRUE(Press("ImgAnswer_" + std::to_string(rightAt)));
  EXPECT_EQ(hud->numCorrectAnswers, 1);
  auto images = Shown("ImgAnswer_" + std::to_string(rightAt))->GetComponentsInChildren<Image>();
  EXPECT_EQ(images[1]->color, hud->correctColor) << "the frame takes the backdrop colour";
  // The first image is the picture itself, which must keep its own colours while the frame is
  // tinted.
  EXPECT_EQ(images[0]->color, Color::White());
}

TEST_F(QuizMedia, APictureAnswerWithoutItsPictureCanStillBeTapped) {
  Questions q;
  q.numAnswers = 2;
  q.answerType = 1;
  q.answers = {PicAns("pictures/nowhere.png", true), PicAns("pictures/small.png")};
  Start(MakeQuiz({q}, 1));
  Frames(1);
  // With two answers the right one is in place 0 or else in place 1.
  int rightAt = hud->displayAnswers[0].image == "pictures/nowhere.png" ? 0 : 1;
  Wait(0.5f);
  ASSERT_TRUE(Press("ImgAnswer_" + std::to_string(rightAt)));
  EXPECT_TRUE(hud->lastAnswerFlag);
}

TEST_F(QuizMedia, APackagedQuizReadsItsMediaFromTheAssetsAndNeverAsksTheServer) {
  LogCapture log;
  const std::string picture = "content/cicle-inicial/pictures/arbre.png";
  const std::string sound = "sounds/correct.mp3";
  Quiz quiz = MakeQuiz({WithMedia(picture, sound)}, 1);
  // Selects the assets as the source. The same quiz is started again below with the flag off, so
  // the flag alone makes the difference.
  quiz.packaged = true;
  Start(quiz);
  Frames(2);
  EXPECT_TRUE(hud->questionImage->enabled()) << "no download to wait for";
  EXPECT_EQ(hud->questionImage->sprite.rect, Rect(0, 0, 256, 256));
  EXPECT_EQ(Plays(sound), 1);
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_TRUE(log.Plain().empty()) << log.Plain()[0];

  // The same addresses in downloaded content name files on the content server, which has none.
  quiz.packaged = false;
  hud->CompleteQuizDebug();
  Start(quiz);
  // One line for the picture and one for the sound.
  ASSERT_TRUE(FramesUntil([&] { return log.Plain().size() >= 2; }));
  EXPECT_NE(log.Plain()[0].find("404"), std::string::npos) << log.Plain()[0];
  // Still the play from the packaged run; the second start must not reuse that clip.
  EXPECT_EQ(Plays(sound), 1);
}

TEST_F(QuizMedia, APackagedAddressOutsideTheAssetsOrMissingIsAnErrorAndTheQuestionGoesOn) {
  // A missing file, a step up out of the folder, an absolute path and a scheme. The last names a
  // sound that does exist in the assets, so only its prefix can make it fail.
  for (const char* address :
       {"resources/nowhere.mp3", "../CMakeLists.txt", "/etc/hostname", "file:sounds/correct.mp3"}) {
    LogCapture log;
    Quiz quiz = MakeQuiz({WithMedia(address, address)}, 1);
    quiz.packaged = true;
    Start(quiz);
    Frames(2);
    EXPECT_EQ(log.Errors().size(), 2u) << address << ": the picture and the sound";
    EXPECT_FALSE(hud->questionImage->enabled()) << address;
    EXPECT_FALSE(IsShown("QuestionSoundButton")) << address;
    EXPECT_TRUE(Press("TextAnswer_0")) << address << ": the question is still asked";
    hud->CompleteQuizDebug();
  }
}

// The web build serves the packaged defaults' media beside the page instead of packing them.
TEST_F(QuizMedia, APackagedFileMissingFromTheAssetsIsFetchedFromTheAssetsAddress) {
  // Guards asked, as the picture and the sound may be served on two threads at once.
  std::mutex m;
  std::vector<std::string> asked;
  server.server.Get("/packaged/(.*)", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(m);
    asked.push_back(req.matches[1].str());
    res.set_content(asked.back().find(".mp3") != std::string::npos ? tone : small,
                    asked.back().find(".mp3") != std::string::npos ? "audio/mpeg" : "image/png");
  });
  // With this address set, a packaged file that the folder lacks is asked for under /packaged/
  // instead of being logged as an error.
  engine.paths().assetsUrl = server.Url("/packaged/");
  LogCapture log;
  Quiz quiz = MakeQuiz({WithMedia("resources/served.png", "resources/served.mp3")}, 1);
  quiz.packaged = true;
  Start(quiz);
  ASSERT_TRUE(FramesUntil([&] { return hud->questionImage->enabled(); }));
  ASSERT_TRUE(FramesUntil([&] { return Plays("resources/served.mp3") == 1; }));
  EXPECT_TRUE(log.Errors().empty());
  hud->CompleteQuizDebug();

  // What the folder has is read from it; an address that would leave it is never asked for.
  for (const char* address : {"sounds/correct.mp3", "../CMakeLists.txt", "file:x.mp3", "x.mp3?a"}) {
    quiz = MakeQuiz({WithMedia(address, address)}, 1);
    quiz.packaged = true;
    Start(quiz);
    Frames(3);
    hud->CompleteQuizDebug();
  }
  // Only the first address names a file in the folder; the other three play nothing.
  EXPECT_EQ(Plays("sounds/correct.mp3"), 1);
  std::lock_guard<std::mutex> lock(m);
  // The picture and the sound are asked for at once, so in either order.
  std::sort(asked.begin(), asked.end());
  // The exact list shows that each served file was asked for once and that no address from the
  // loop reached the server.
  EXPECT_EQ(asked, (std::vector<std::string>{"resources/served.mp3", "resources/served.png"}));
}

}  // namespace
}  // namespace camins::test
