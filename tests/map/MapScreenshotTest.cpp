// The three map scenes drawn headless by the software renderer, as a pupil sees them, with the
// sample content from a server on 127.0.0.1: the intro view of the whole map, the default zoom on
// the traveller with its bubble, and the map after the first quiz point is passed, with its new
// paths grown, the quiz screen over the map, a completion message, the map menu and the settings.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "MapSceneRig.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/core/Objects.h"
#include "engine/core/Resources.h"
#include "engine/drawing/LineRenderer.h"
#include "engine/files/Files.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRaycaster.h"
#include "map/CameraIntroAnimation.h"
#include "map/MapController.h"
#include "navigation/PathDrawer.h"
#include "presentation/Recolor.h"
#include "quiz/HUD_Game.h"
#include "scenes/Scenes.h"
#include "sdl/HeadlessScreen.h"
#include "state/Catalogue.h"
#include "state/GameMaster.h"
#include "state/Settings.h"
#include "support/Fixtures.h"
#include "support/HttpTestServer.h"

namespace camins::test {
namespace {

class MapScreenshot : public HeadlessScreen, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    Open(1280, 720);
    // The sample content, as the classroom server hands it out.
    server.server.set_mount_point("/", Resources::AssetPath("content"));
    engine->paths().dataDir = dir.Path();
    engine->AddService(input);
    engine->AddService(uiInput);
    engine->AddService(physics);
    engine->AddService(audio);
    input.SetWidgetHitTest([](Vector2 p) { return UiRaycaster::IsPointerOverWidget(p); });
    std::vector<ModuloData> modules = Catalogue::Load(Resources::AssetPath("catalogue.json"));
    for (std::size_t i = 0; i < modules.size(); ++i)
      if (modules[i].scene == GetParam()) module = int(i);
    GameObject& go = Instantiate(
        [&](GameObject& o) {
          o.AddComponent<Settings>();
          o.AddComponent<Recolor>().LoadShippedTable();
          auto& gm = o.AddComponent<GameMaster>();
          gm.allModules = modules;
          gm.subjectsNames = {"Mates", "Llengua", "Medi", "Anglès", "Castellà"};
          gm.defaultJsonDataPath = "defaultQuizes";
          gm.contentBaseUrl = server.Url("/");
          gm.activeModulo = module;
        },
        nullptr, "GameMaster");
    master = go.GetComponent<GameMaster>();
    RegisterMapScenes(engine->scenes(), GameConfig{});
    engine->scenes().Register("Quiz", [](Scene& s) { BuildQuizScene(s); });
  }
  void TearDown() override {
    engine->scenes().UnloadAll();
    HeadlessScreen::TearDown();
  }

  void Frame() { engine->Frame(1 / 60.f); }
  void Until(const std::function<bool()>& done, int limit = 3000) {
    for (int i = 0; i < limit && !done(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::string Shot(const std::string& name) {
    std::string file = OutputPath(std::string(GetParam()) + "-" + name + ".png");
    EXPECT_TRUE(renderer->SaveScreenshot(file));
    std::printf("screenshot: %s\n", file.c_str());
    return file;
  }
  Vector2 OnScreen(Vector3 world) {
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  void Tap(Vector2 at) {
    input.InjectFingerDown(5, at);
    Frame();
    input.InjectFingerUp(5, at);
    Frame();
  }
  Rgba At(const Picture& shot, Vector2 p) {
    return shot.At(int(std::lround(p.x)), int(std::lround(p.y)));
  }

  TempDir dir;
  HttpTestServer server;
  Input input;
  UiInput uiInput{input};
  Physics physics;
  MpegClips audio;
  GameMaster* master = nullptr;
  int module = 0;
  LogCapture log;
};

TEST_P(MapScreenshot, IntroDefaultZoomAndAfterAPass) {
  ASSERT_TRUE(engine->scenes().LoadScene(GetParam()));
  MapController* controller = FindObjectOfType<MapController>();
  ASSERT_NE(controller, nullptr);
  // The intro's wait runs on game time, the download on the clock: on a busy machine the download
  // can outlast the wait, so the intro is held here until its view has been looked at.
  CameraIntroAnimation* introAnimation = FindObjectOfType<CameraIntroAnimation>();
  ASSERT_NE(introAnimation, nullptr);
  const float introWait = introAnimation->waitTime;
  introAnimation->waitTime = 3600;
  Until([&] { return controller->initMapFlag; });
  ASSERT_TRUE(controller->initMapFlag);
  Frame();
  ASSERT_FALSE(controller->flagIntroCamera);

  // The intro shows the whole ground: every marker is on the screen.
  Picture intro(Shot("intro"));
  ASSERT_TRUE(intro.ok());
  for (const auto& ref : controller->arrayQuizPointsUI) {
    Vector2 p = OnScreen(ref->transform().position());
    EXPECT_TRUE(p.x > 0 && p.x < 1280 && p.y > 0 && p.y < 720) << ref->gameObject().name();
  }

  // The rest of the wait, then the hand-over as the routine would make it.
  for (int i = 0; i < int(introWait * 60); ++i) Frame();
  introAnimation->ChangeCamera();
  ASSERT_TRUE(controller->flagIntroCamera);
  // A background no picture has, to see whether any shows.
  const Color bareColor = Color::Hex(0xFF00FF);
  const Color artColor = Camera::main()->backgroundColor;
  Camera::main()->backgroundColor = bareColor;
  for (int i = 0; i < 120; ++i) Frame();  // the blend to the follow camera
  Picture zoom(Shot("default-zoom"));
  ASSERT_TRUE(zoom.ok());
  // The bubble above the traveller shows its button in the subject's colour.
  GameObject* button = FindByName("AccesButton");
  ASSERT_NE(button, nullptr);
  Vector2 centre = RectTransform::Of(*button).ScreenCenter();
  QuizPointUI& here = *controller->player->currentPoint.Get();
  Color subject = master->recolor->GetColor(here.quiz.theme, 0);
  EXPECT_TRUE(Close(At(zoom, centre + Vector2{-60, 0}), FromColor(subject), 30));
  // The first point lies near the ground's edge; the land carries on to the screen's edges, with
  // no bare background beside it.
  const Rgba bare = FromColor(bareColor);
  Camera::main()->backgroundColor = artColor;
  for (int x = 0; x < 1280; x += 16)
    for (int y : {2, 717})
      EXPECT_FALSE(Close(At(zoom, {float(x), float(y)}), bare, 2)) << x << "," << y;
  for (int y = 0; y < 720; y += 16)
    for (int x : {2, 1277})
      EXPECT_FALSE(Close(At(zoom, {float(x), float(y)}), bare, 2)) << x << "," << y;
  // Neighbouring markers are far enough apart to be told apart by a finger.
  const float unitsPerPixel = 1080.f / 720;
  for (const auto& a : controller->arrayQuizPointsUI)
    for (const auto& b : controller->arrayQuizPointsUI)
      if (a.Get() < b.Get()) {
        float d =
            (OnScreen(a->transform().position()) - OnScreen(b->transform().position())).Magnitude();
        EXPECT_GE(d * unitsPerPixel, 90) << a->gameObject().name() << " " << b->gameObject().name();
      }

  // The first point played to perfect through the bubble and the quiz screen: its new paths grow
  // towards its neighbours.
  Tap(centre);
  Until([] { return FindWithTag("QuizHud") != nullptr; });
  for (int i = 0; i < 60; ++i) Frame();
  Shot("quiz");
  FindWithTag("QuizHud")->GetComponent<HUD_Game>()->CompleteQuizDebug();
  Until([] { return FindByName("ResultsBackToMapButton") != nullptr; });
  Tap(RectTransform::Of(*FindByName("ResultsBackToMapButton")).ScreenCenter());
  Until([&] { return engine->scenes().GetSceneByName("Quiz") == nullptr; });
  for (int i = 0; i < 240; ++i) Frame();
  Picture passed(Shot("after-pass"));
  ASSERT_TRUE(passed.ok());
  EXPECT_EQ(here.state, 2);
  PathDrawer* drawer = FindObjectOfType<PathDrawer>();
  ASSERT_NE(drawer, nullptr);
  ASSERT_GT(drawer->gameObject().childCount(), 0u);
  // A grown line's middle point differs from the ground under it.
  LineRenderer* line = drawer->gameObject().GetChild(0)->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->positionCount(), drawer->steps);
  Vector2 onPath = OnScreen(line->GetPosition(line->positionCount() / 2));
  EXPECT_FALSE(Close(At(passed, onPath), At(zoom, onPath), 10));

  // A completion message covers the map, the traveller hidden behind it, until it is closed.
  controller->HalfCompleteMessage();
  for (int i = 0; i < 30; ++i) Frame();
  Picture message(Shot("message"));
  ASSERT_TRUE(message.ok());
  EXPECT_FALSE(controller->player->gameObject().activeSelf());
  GameObject* close = FindByName("CompleteMessageClose");
  ASSERT_NE(close, nullptr);
  Tap(RectTransform::Of(*close).ScreenCenter());
  Frame();
  EXPECT_TRUE(controller->player->gameObject().activeSelf());
  EXPECT_EQ(FindByName("CompleteMessageClose"), nullptr);

  // The map menu, and the settings over it.
  auto tapNamed = [&](const char* name) {
    GameObject* o = FindByName(name);
    ASSERT_NE(o, nullptr) << name;
    Tap(RectTransform::Of(*o).ScreenCenter());
    for (int i = 0; i < 20; ++i) Frame();
  };
  tapNamed("MenuButton");
  Shot("menu");
  tapNamed("OpenSettingsButton");
  Picture settings(Shot("settings"));
  ASSERT_TRUE(settings.ok());
  EXPECT_NE(FindByName("SettingsCloseButton"), nullptr);
  tapNamed("MenuButton");
  tapNamed("MenuButton");
  EXPECT_EQ(FindByName("OpenSettingsButton"), nullptr);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Maps, MapScreenshot,
                         ::testing::Values("MapCicleInicial", "MapCicleMitja", "MapCicleSuperior"));

}  // namespace
}  // namespace camins::test
