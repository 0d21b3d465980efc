// What a pupil sees of the main menu, drawn headless by the software renderer: the start panel,
// the module row, delete mode, the reset confirmation and its help, and the settings.
#include <gtest/gtest.h>

#include "menu/HUD_MainMenu.h"
#include "platform/Objects.h"
#include "scenes/Scenes.h"
#include "sdl/HeadlessScreen.h"
#include "state/GameMaster.h"
#include "support/Fixtures.h"

namespace camins::test {
namespace {

class MainMenuScreens : public HeadlessScreen {
 protected:
  void SetUp() override {
    engine->paths().dataDir = dir.Path();
    Open(1280, 720);
    RegisterScenes(engine->scenes(), GameConfig{});
    ASSERT_TRUE(engine->scenes().LoadScene("MainMenu"));
    Frames(2);
    menu = FindObjectOfType<HUD_MainMenu>();
    ASSERT_NE(menu, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1 / 60.f);
  }
  std::string Shot(const std::string& name) {
    std::string file = OutputPath(name);
    EXPECT_TRUE(renderer->SaveScreenshot(file));
    return file;
  }
  Button& ButtonNamed(const std::string& name) {
    GameObject* go = FindByName(name);
    EXPECT_NE(go, nullptr) << name;
    return *go->GetComponent<Button>();
  }

  TempDir dir;
  HUD_MainMenu* menu = nullptr;
};

TEST_F(MainMenuScreens, StartRowDeleteModeConfirmationHelpAndSettings) {
  Shot("menu-start.png");
  ButtonNamed("StartButton").Press();
  Frames(2);
  Shot("menu-row.png");
  ButtonNamed("DeleteModeButton").Press();
  Frames(2);
  Shot("menu-delete-fresh.png");

  // Back from a map with progress in the middle module: its card shows the mark and its bin.
  GameMaster::instance()->SetPointScore(1, 0, 3);
  ASSERT_TRUE(engine->scenes().LoadScene("MainMenu"));
  Frames(2);
  ButtonNamed("StartButton").Press();
  ButtonNamed("DeleteModeButton").Press();
  Frames(2);
  Shot("menu-delete.png");
  ButtonNamed("ResetButton_1").Press();
  Frames(2);
  Shot("menu-confirm.png");
  ButtonNamed("HelpButton").Press();
  Frames(2);
  Shot("menu-help.png");
  ButtonNamed("HelpReturnButton").Press();
  ButtonNamed("SettingsButton").Press();
  Frames(2);
  Shot("menu-settings.png");
}

}  // namespace
}  // namespace camins::test
