// The settings screen on real frames: its switches take the settings when it is first shown
// without changing them, taps write them, the tutorial button clears the flags, and a change
// reaches the save file when the application quits.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/NullRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/WidgetFactory.h"
#include "scenes/SettingsScreen.h"
#include "state/GameMaster.h"
#include "state/Settings.h"
#include "support/Fixtures.h"

namespace camins {
namespace {

// The fixture drives a real engine by hand: a test makes a GameMaster and the screen, then
// advances with Frame, since nothing happens between frames by itself. Tap goes through the input
// service and the widget hit test like a finger would, so a covered or misplaced widget fails the
// test. The screen and the test share one Settings object, reached through the GameMaster.
class SettingsScreenTest : public ::testing::Test {
 protected:
  SettingsScreenTest() : renderer(1920, 1080), graphics(renderer), uiInput(input) {
    // The data folder is set before a GameMaster exists, so what it loads and saves stays in this
    // test's temporary folder.
    engine.paths().dataDir = dir.Path();
    engine.AddService(input);
    engine.AddService(uiInput);
    engine.AddService(graphics);
    input.SetWidgetHitTest([](Vector2 p) { return UiRaycaster::IsPointerOverWidget(p); });
  }
  GameMaster& MakeGameMaster() {
    GameObject& go = Instantiate(
        [](GameObject& o) {
          o.AddComponent<Settings>();
          auto& gm = o.AddComponent<GameMaster>();
          gm.allModules.resize(1);
        },
        nullptr, "GameMaster");
    return *go.GetComponent<GameMaster>();
  }
  // The function given to the screen counts its closings, which lets a test see that the close
  // button asked for exactly one.
  SettingsPanel& MakeScreen() {
    Canvas& canvas = WidgetFactory::MakeCanvas("Canvas");
    return BuildSettingsScreen(canvas.gameObject(), [this] { ++closes; });
  }
  void Frame() { engine.Frame(1 / 60.f); }
  void Tap(const std::string& name) {
    GameObject* o = FindByName(name);
    ASSERT_NE(o, nullptr) << name;
    Vector2 at = RectTransform::Of(*o).ScreenCenter();
    // Press and release each get a frame of their own, with the same finger id, so that the
    // widgets see the finger go down before it comes up.
    input.InjectFingerDown(1, at);
    Frame();
    input.InjectFingerUp(1, at);
    Frame();
  }
  bool On(const std::string& name) { return FindByName(name)->GetComponent<Toggle>()->isOn(); }

  // Order matters here: graphics is built from renderer and uiInput from input, and the engine
  // comes after the services it was given, so it is destroyed before them.
  test::TempDir dir;
  NullRenderer renderer;
  Graphics graphics;
  Input input;
  UiInput uiInput;
  Engine engine;
  int closes = 0;
};

TEST_F(SettingsScreenTest, ShowingTheScreenTakesTheSettingsAndTapsWriteThem) {
  GameMaster& gm = MakeGameMaster();
  Settings& settings = *gm.settings;
  // Two switches are set against their default of true, so the screen can only show them correctly
  // by reading the settings.
  settings.timeLimit = false;
  settings.repeatSound = false;
  settings.tutorialsEnd = std::vector<bool>{true, true};
  SettingsPanel& screen = MakeScreen();
  Frame();
  EXPECT_FALSE(screen.master);  // hidden: not started yet
  screen.gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(screen.master.Get(), &gm);
  EXPECT_FALSE(On("TimeLimitToggle"));
  EXPECT_TRUE(On("SoundToggle"));
  EXPECT_FALSE(On("RepeatSoundToggle"));
  EXPECT_FALSE(settings.timeLimit);  // unchanged by the showing
  EXPECT_TRUE(settings.soundON);

  Tap("TimeLimitToggle");
  Tap("SoundToggle");
  Tap("RepeatSoundToggle");
  EXPECT_TRUE(settings.timeLimit);
  EXPECT_FALSE(settings.soundON);
  EXPECT_TRUE(settings.repeatSound);
  Tap("ResetTutorialButton");
  EXPECT_EQ(settings.tutorialsEnd, (std::vector<bool>{false, false}));
  Tap("SettingsCloseButton");
  EXPECT_EQ(closes, 1);
}

TEST_F(SettingsScreenTest, ASwitchChangedAndTheApplicationQuitAtOnceIsThereAtTheNextStart) {
  GameMaster& gm = MakeGameMaster();
  SettingsPanel& screen = MakeScreen();
  screen.gameObject().SetActive(true);
  Frame();
  Tap("TimeLimitToggle");
  ASSERT_FALSE(gm.settings->timeLimit);
  // Quitting comes before the GameMaster is destroyed. The second one starts with fresh Settings,
  // whose timeLimit defaults to true, so the false found below can only have come from storage.
  engine.application().NotifyQuitting();
  DestroyImmediate(gm.gameObject());

  GameMaster& next = MakeGameMaster();
  EXPECT_FALSE(next.settings->timeLimit);
  EXPECT_TRUE(next.settings->soundON);
}

}  // namespace
}  // namespace camins
