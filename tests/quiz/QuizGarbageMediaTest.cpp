// A content server that answers picture and sound addresses with bytes that are not pictures or
// sounds, decoded by the SDL audio back end on the dummy driver: the question shows an empty
// picture holder and no sound control, each logs one line, and the quiz goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/base/Log.h"
#include "engine/sdl/SdlAudio.h"
#include "quiz/QuizFixture.h"
#include "support/HttpTestServer.h"

namespace camins::test {
namespace {

class QuizGarbageMedia : public ::testing::Test {
 protected:
  QuizGarbageMedia() {
    EXPECT_TRUE(audio.Open());
    engine.paths().dataDir = dir.Path();
    engine.random().InitState(7);
    engine.AddService(audio);
    engine.AddService(graphics);
    QuizScreen::LoadQuizOverMap(gm, map, hud);
    const std::string png = ReadFixtureText("pictures/two-halves.png");
    const std::string mp3 = ReadFixtureText("audio/tone.mp3");
    struct Body {
      const char* path;
      std::string bytes;
      const char* type;
    };
    const Body bodies[] = {
        {"/empty", "", "image/png"},
        {"/html", "<html><body>502 Bad Gateway</body></html>", "text/html"},
        {"/cut.png", png.substr(0, png.size() / 2), "image/png"},
        {"/cut.mp3", mp3.substr(0, 4), "audio/mpeg"},
        {"/noise", std::string(4096, '\x5a'), "application/octet-stream"},
    };
    for (const Body& b : bodies)
      server.server.Get(b.path, [b](const httplib::Request&, httplib::Response& res) {
        res.set_content(b.bytes, b.type);
      });
    gm->contentBaseUrl = server.Url("/");
  }
  ~QuizGarbageMedia() override { enginePtr.reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
  }
  bool FramesUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  TempDir dir;
  NullRenderer renderer{1920, 1080};
  Graphics graphics{renderer};
  sdl::SdlAudio audio;
  std::unique_ptr<Engine> enginePtr = std::make_unique<Engine>();
  Engine& engine = *enginePtr;
  HttpTestServer server;
  GameMaster* gm = nullptr;
  MapControllerStandIn* map = nullptr;
  HUD_Game* hud = nullptr;
};

TEST_F(QuizGarbageMedia, EachBrokenPictureAndSoundIsOneLineAndTheQuizGoesOn) {
  const char* paths[] = {"empty", "html", "cut.png", "cut.mp3", "noise"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    LogCapture log;
    Questions q = Pool(1)[0];
    q.image = path;
    q.audio = path;
    Quiz quiz = MakeQuiz({q, Pool(2)[1]}, 2);
    hud->StartQuiz(quiz, 1, 7, "MapTest");
    Frames(1);
    while (hud->actualQuestion.image.empty()) {
      // Draws are random: play until the question with the media is on screen.
      hud->CompleteQuizDebug();
      hud->StartQuiz(quiz, 1, 7, "MapTest");
      Frames(1);
    }
    log.Clear();
    ASSERT_TRUE(FramesUntil([&] { return log.Lines().size() >= 2; }));
    Frames(30);
    EXPECT_EQ(log.Lines().size(), 2u) << "one line for the picture, one for the sound";
    EXPECT_FALSE(hud->questionImage->enabled()) << "an empty picture holder";
    EXPECT_FALSE(hud->questionSound->activeSelf()) << "no sound control";
    EXPECT_FALSE(hud->questionAudio->clip);
    // The quiz goes on: the question is answered and the next one is asked.
    GameObject* answer = FindByName("TextAnswer_0");
    ASSERT_NE(answer, nullptr);
    answer->GetComponent<Button>()->Press();
    Frames(70);
    EXPECT_EQ(hud->questionNum, 1);
    EXPECT_EQ(hud->actualQuestion.title, "Q2");
    hud->CompleteQuizDebug();
    Frames(2);
  }
}

}  // namespace
}  // namespace camins::test
