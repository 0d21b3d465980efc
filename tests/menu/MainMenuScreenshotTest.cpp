// What a pupil sees of the main menu, drawn headless by the software renderer on a wide screen
// and on a 4:3 tablet: the start panel, the module row, delete mode, the reset confirmation and
// its help, and the settings. The pictures are kept in the test's temporary folder.
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/ui/Style.h"
#include "menu/HUD_MainMenu.h"
#include "scenes/Scenes.h"
#include "sdl/HeadlessScreen.h"
#include "state/GameMaster.h"
#include "support/Fixtures.h"

namespace camins::test {
namespace {

struct ScreenSize {
  int width, height;
};

class MainMenuScreens : public HeadlessScreen, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  void SetUp() override {
    engine->paths().dataDir = dir.Path();
    Open(GetParam().width, GetParam().height);
    RegisterScenes(engine->scenes(), GameConfig{});
    ASSERT_TRUE(engine->scenes().LoadScene("MainMenu"));
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1 / 60.f);
  }
  std::string Shot(const std::string& name) {
    std::string file = OutputPath("menu-" + name + "-" + std::to_string(GetParam().width) + "x" +
                                  std::to_string(GetParam().height) + ".png");
    EXPECT_TRUE(renderer->SaveScreenshot(file));
    return file;
  }
  GameObject& Named(const std::string& name) {
    GameObject* go = FindByName(name);
    EXPECT_NE(go, nullptr) << name << " is not shown";
    return *go;
  }
  void Press(const std::string& name) { Named(name).GetComponent<Button>()->Press(); }
  // The pixel at a fraction of a shown element's rectangle, from its top left.
  Rgba At(const Picture& shot, const std::string& name, float fx, float fy) {
    Rect r = RectTransform::Of(Named(name)).ScreenRect();
    return shot.At(int(r.x + r.width * fx), int(r.y + r.height * fy));
  }

  TempDir dir;
};

TEST_P(MainMenuScreens, StartRowDeleteModeConfirmationHelpAndSettings) {
  {
    Picture start(Shot("start"));
    ASSERT_TRUE(start.ok());
    EXPECT_TRUE(Close(At(start, "StartButton", 0.95f, 0.5f), FromColor(Style::primary), 10));
  }
  Press("StartButton");
  Frames(2);
  {
    Picture row(Shot("row"));
    // The delete-mode button is white while the mode is off.
    EXPECT_TRUE(Close(At(row, "DeleteModeButton", 0.12f, 0.5f), {255, 255, 255, 255}, 10));
  }

  // Back from a map with progress in the middle module: its card shows the mark and its bin.
  GameMaster::instance()->SetPointScore(1, 0, 3);
  GameMaster::instance()->SetPointScore(2, 0, 3);
  ASSERT_TRUE(engine->scenes().LoadScene("MainMenu"));
  Frames(2);
  Press("StartButton");
  Press("DeleteModeButton");
  Frames(2);
  {
    Picture del(Shot("delete"));
    EXPECT_TRUE(Close(At(del, "DeleteModeButton", 0.12f, 0.5f), FromColor(Style::danger), 10));
    EXPECT_TRUE(Close(At(del, "ResetButton_1", 0.12f, 0.5f), FromColor(Style::danger), 10));
    EXPECT_FALSE(Close(At(del, "ResetButton_0", 0.12f, 0.5f), FromColor(Style::danger), 10))
        << "a module without progress shows its bin faded";
    EXPECT_TRUE(Close(At(del, "ProgressMark", 0.06f, 0.5f), FromColor(Style::accentStrong), 10));
  }
  Press("ResetButton_1");
  Frames(2);
  Shot("confirm");
  Press("HelpButton");
  Frames(2);
  Shot("help");
  Press("HelpReturnButton");
  Press("SettingsButton");
  Frames(2);
  {
    Picture settings(Shot("settings"));
    EXPECT_TRUE(
        Close(At(settings, "SettingsCloseButton", 0.05f, 0.5f), FromColor(Style::primary), 10));
  }

  // The last card's bin: the row scrolls its middle into view, the bubble stays on the screen and
  // its point is over the card's mark.
  Press("SettingsCloseButton");
  Press("DeleteModeButton");
  Frames(1);
  Press("ResetButton_2");
  Frames(2);
  Shot("confirm-last");
  Rect bubble = RectTransform::Of(Named("Bubble")).ScreenRect();
  EXPECT_GE(bubble.x, 0);
  EXPECT_LE(bubble.x + bubble.width, GetParam().width);
  Vector2 point = RectTransform::Of(Named("Arrow")).ScreenCenter();
  Rect markRect = FindObjectOfType<HUD_MainMenu>()->modulosUIList[2]->center->ScreenRect();
  EXPECT_NEAR(point.x, markRect.x + markRect.width / 2, 1);
  EXPECT_LE(markRect.x + markRect.width / 2, GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(WideAndTablet, MainMenuScreens,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace camins::test
