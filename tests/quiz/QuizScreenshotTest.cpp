// What a pupil sees of the quiz screen, drawn headless by the software renderer: a text question
// with its picture, a picture-answer question, a perfect result with its confetti, and a text
// question on a 4:3 tablet. The pictures are saved for a person to look at and checked by pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/http/HttpClient.h"
#include "engine/sdl/SdlAudio.h"
#include "presentation/PreserveAspectUI.h"
#include "quiz/QuizFixture.h"
#include "sdl/HeadlessScreen.h"
#include "support/HttpTestServer.h"

namespace camins::test {
namespace {

class QuizScreenshot : public HeadlessScreen {
 protected:
  void Load(int width, int height) {
    Open(width, height);
    engine->paths().dataDir = dir.Path();
    engine->random().InitState(7);
    engine->AddService(audio);
    QuizScreen::LoadQuizOverMap(gm, map, hud);
    server.server.set_mount_point("/", Resources::AssetPath("content"));
    gm->contentBaseUrl = server.Url("/");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60);
  }
  // Lets the downloads under way finish without moving the game's clock.
  void AwaitDownloads() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine->http().ActiveCount() > 0 && std::chrono::steady_clock::now() < deadline) {
      engine->http().Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  void Play(const Quiz& quiz, int module = 0) {
    hud->Recolor(quiz.theme);
    hud->StartQuiz(quiz, module, 3, "MapTest");
  }
  // A fresh quiz scene, as every visit of a quiz point loads one.
  void Reload() {
    engine->scenes().UnloadSceneAsync("Quiz");
    Frames(1);
    engine->scenes().LoadScene("Quiz", LoadSceneMode::Additive);
    hud = FindWithTag("QuizHud")->GetComponent<HUD_Game>();
  }
  // Saved where the test run keeps its files, and also in CAMINS_SCREENSHOTS when that is set.
  Picture Shot(const std::string& name) {
    const char* keep = std::getenv("CAMINS_SCREENSHOTS");
    std::string file = keep ? std::string(keep) + "/" + name : OutputPath(name);
    EXPECT_TRUE(renderer->SaveScreenshot(file));
    std::printf("screenshot: %s\n", file.c_str());
    return Picture(file);
  }
  Rgba At(const Picture& shot, const std::string& object, Vector2 offset = {}) {
    RectTransform& rt = RectTransform::Of(*FindByName(object));
    Vector2 c = rt.ScreenCenter() + offset;
    return shot.At(int(c.x), int(c.y));
  }

  TempDir dir;
  ClipAudio audio;
  HttpTestServer server;
  GameMaster* gm = nullptr;
  MapControllerStandIn* map = nullptr;
  HUD_Game* hud = nullptr;
};

Quiz Counting() {
  Questions q = Ask("Quantes pomes hi ha?", {Ans("3", true), Ans("2"), Ans("4"), Ans("5")}, 4, 20);
  q.image = "cicle-inicial/pictures/comptar-3-pomes.png";
  Quiz quiz = MakeQuiz({q}, 1, 0);
  quiz.subjectName = "Mates";
  return quiz;
}

TEST_F(QuizScreenshot, ATextQuestionWithItsPicture) {
  Load(1280, 720);
  Play(Counting());
  Frames(1);
  AwaitDownloads();
  Frames(69);
  Picture shot = Shot("quiz-text-question.png");
  ASSERT_TRUE(shot.ok());
  const Colors& mates = gm->recolor->subjects[0];
  EXPECT_TRUE(Close(At(shot, "Header", {-300, 30}), FromColor(mates.darkColor), 8));
  // An answer's backdrop beside its label, and the label itself in white.
  EXPECT_TRUE(Close(At(shot, "TextAnswer_0", {-120, 0}), FromColor(hud->normalColor), 8));
  EXPECT_EQ(hud->timeText->text, "19s");
  EXPECT_TRUE(hud->questionImage->enabled()) << "the picture arrived";
  // The picture takes the card's left part, clear of the answers beside it and of the character.
  const Rect card = RectTransform::Of(*FindByName("Question")).ScreenRect();
  const Rect picture = hud->questionImage->rectTransform().ScreenRect();
  const Rect answers = RectTransform::Of(*FindByName("TextAnswer_0")).ScreenRect();
  EXPECT_GT(picture.width, 0.3f * card.width);
  EXPECT_LT(picture.x + picture.width, answers.x);
  EXPECT_GT(picture.x, card.x);

  // Eleven seconds on, the time runs out in red; a wrong tap turns its answer red.
  Frames(60 * 11);
  std::string wrong;
  for (int p = 0; p < 4 && wrong.empty(); ++p)
    if (FindByName("TextAnswer_" + std::to_string(p))
            ->GetComponentInChildren<camins::Text>()
            ->text != "3")
      wrong = "TextAnswer_" + std::to_string(p);
  FindByName(wrong)->GetComponent<Button>()->Press();
  Frames(10);
  Picture judged = Shot("quiz-judged-answer.png");
  EXPECT_EQ(hud->timeText->text, "8s");
  EXPECT_TRUE(Close(At(judged, wrong, {-120, 0}), FromColor(hud->wrongColor), 8));
}

TEST_F(QuizScreenshot, APictureAnswerQuestion) {
  Load(1280, 720);
  Questions q;
  q.title = "Quin animal fa «miau»?";
  q.numAnswers = 4;
  q.answerType = 1;
  for (const char* a : {"gat", "gos", "conill", "peix"})
    q.answers.push_back(
        PicAns(std::string("cicle-inicial/pictures/") + a + ".png", std::string(a) == "gat"));
  Quiz quiz = MakeQuiz({q}, 1, 1);
  quiz.subjectName = "Llengua";
  Play(quiz);
  Frames(1);
  AwaitDownloads();
  Frames(59);
  Picture shot = Shot("quiz-picture-answers.png");
  ASSERT_TRUE(shot.ok());
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(
        FindByName("ImgAnswer_" + std::to_string(p))->GetComponentInChildren<Image>()->enabled());
    // The frame's left edge, half its thickness in.
    float scale = 720.f / 1080.f;
    EXPECT_TRUE(Close(At(shot, "ImgAnswer_" + std::to_string(p), {-(160 - 4) * scale, 0}),
                      FromColor(hud->normalColor), 12));
  }
}

TEST_F(QuizScreenshot, APerfectResultWithItsStarAndConfetti) {
  Load(1280, 720);
  Quiz quiz = MakeQuiz(Pool(3), 3, 3);
  quiz.subjectName = "Anglès";
  Play(quiz);
  Frames(2);
  for (int i = 0; i < 3; ++i) {
    for (int p = 0; p < 4; ++p) {
      GameObject* o = FindByName("TextAnswer_" + std::to_string(p));
      if (o && o->GetComponentInChildren<camins::Text>()->text == "R")
        o->GetComponent<Button>()->Press();
    }
    Frames(62);
  }
  Frames(20);
  Picture shot = Shot("quiz-perfect-result.png");
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(hud->scoreText->text, "3/3");
  // The full star is golden.
  Rgba star = At(shot, "Fill", {0, 26});
  EXPECT_GT(star.r, 200);
  EXPECT_GT(star.g, 150);
  EXPECT_LT(star.b, 140);
  EXPECT_FALSE(FindByName("RepeatButton"));
}

TEST_F(QuizScreenshot, ATextQuestionOnATablet) {
  Load(1024, 768);
  Questions q = Ask("Quina paraula comença per la lletra «m»?",
                    {Ans("mà", true), Ans("pa"), Ans("sol"), Ans("lluna")}, 3, 0);
  Quiz quiz = MakeQuiz({q}, 1, 1);
  quiz.subjectName = "Llengua";
  Play(quiz);
  Frames(60);
  Picture shot = Shot("quiz-tablet-text-question.png");
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(hud->timeText->text, "∞");
  // Every answer lies inside the screen.
  for (int p = 0; p < 3; ++p) {
    Rect r = RectTransform::Of(*FindByName("TextAnswer_" + std::to_string(p))).ScreenRect();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.xMax(), 1024);
    EXPECT_LE(r.yMax(), 768);
  }

  FindByName("BackToMapButton")->GetComponent<Button>()->Press();
  Frames(2);
  Picture confirm = Shot("quiz-tablet-confirm.png");
  EXPECT_TRUE(Close(At(confirm, "ConfirmPanel", {0, 20}), FromColor(Color::White()), 4));
}

TEST_F(QuizScreenshot, EveryModuleHasItsBackgroundAndCharacter) {
  Load(1280, 720);
  const char* names[] = {"cicle-inicial", "cicle-mitja", "cicle-superior"};
  for (int m = 0; m < 3; ++m) {
    SCOPED_TRACE(names[m]);
    if (m > 0) Reload();
    Quiz quiz = MakeQuiz(Pool(2), 2, m + 2);
    quiz.subjectName = m == 0 ? "Medi" : m == 1 ? "Anglès" : "Castellà";
    Play(quiz, m);
    Frames(30);
    Shot(std::string("quiz-module-") + names[m] + ".png");
    Image* character = hud->characterContainer->gameObject().GetComponentInChildren<Image>();
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(character->sprite) << gm->GetQuizCharacter(m);
    EXPECT_TRUE(hud->backgroundPanel->img->sprite) << gm->GetQuizBackground(m);
  }
}

}  // namespace
}  // namespace camins::test
