// The main menu scene, built as the program builds it and run frame by frame: the cards from the
// catalogue and the game master's progress, the panels, delete mode, resetting one module behind
// the confirmation, the settings, opening a module's map and coming back from it.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/NullRenderer.h"
#include "engine/files/Files.h"
#include "engine/input/Input.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRaycaster.h"
#include "menu/HUD_MainMenu.h"
#include "menu/ModuloUI.h"
#include "scenes/Scenes.h"
#include "state/GameMaster.h"
#include "support/Fixtures.h"

namespace camins {
namespace {

using Panel = HUD_MainMenu::PanelName;

// A module's place in this list is the index the tests use for it: 0 for MapA, 1 for MapB, 2 for
// MapC. Card(i), the object names such as ResetButton_1 and the score calls on the game master all
// count the same way.
const char kCatalogue[] = R"({"allModules": [
  {"scene": "MapA", "name": "Mòdul A", "portada": "pictures/portada-cicle-inicial.png",
   "urlJson": "a.txt", "background": "", "character": ""},
  {"scene": "MapB", "name": "Mòdul B", "portada": "pictures/portada-cicle-mitja.png",
   "urlJson": "b.txt", "background": "", "character": ""},
  {"scene": "MapC", "name": "Mòdul C", "portada": "pictures/portada-cicle-superior.png",
   "urlJson": "c.txt", "background": "", "character": ""}]})";

// Each test starts from a menu that the scene loader has built from a catalogue in a temporary
// folder. Tests then act by tapping objects by name or by calling the menu directly, and read the
// result from the menu and master pointers. Loading a map removes the menu, so after that menu
// must not be used until OpenMenu() has found the new one.
class MainMenuTest : public ::testing::Test {
 protected:
  MainMenuTest() : graphics(renderer), ui(input) {
    engine.AddService(input);
    engine.AddService(ui);
    engine.AddService(graphics);
    input.SetWidgetHitTest([](Vector2 p) { return UiRaycaster::IsPointerOverWidget(p); });
  }
  void SetUp() override {
    // The data folder is set before the first scene loads, so that a save would land in the
    // temporary folder, where the reset test looks for data.sav.
    engine.paths().dataDir = dir.Path();
    GameConfig config;
    config.catalogue = dir.File("catalogue.json");
    // The unnamed stream closes at the end of this statement, so the catalogue is complete on disk
    // before OpenMenu() loads the scene.
    std::ofstream(config.catalogue) << kCatalogue;
    RegisterScenes(engine.scenes(), config);
    // A stand-in for a module's map: it notes which module was active when it was built.
    for (const char* name : {"MapA", "MapB", "MapC"})
      engine.scenes().Register(name, [this](Scene& s) {
        s.CreateObject("Map");
        activeWhenMapBuilt = GameMaster::instance()->activeModulo;
      });
    OpenMenu();
  }

  void OpenMenu() {
    // A failed ASSERT leaves only this helper, not the test that called it; the failure is still
    // recorded.
    ASSERT_TRUE(engine.scenes().LoadScene("MainMenu"));
    // The new scene gets two frames before its objects are looked up.
    Frames(2);
    menu = FindObjectOfType<HUD_MainMenu>();
    ASSERT_NE(menu, nullptr);
    master = GameMaster::instance();
    ASSERT_NE(master, nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f);
  }
  // A finger down and up again at the centre of the shown object of that name.
  void Tap(const std::string& name) {
    GameObject* go = FindByName(name);
    ASSERT_NE(go, nullptr) << name << " is not shown";
    // The centre is taken once, before the press, so the finger goes up where it went down even if
    // the press moves or hides the object.
    Vector2 at = RectTransform::Of(*go).ScreenCenter();
    input.InjectFingerDown(1, at);
    // Down and up get a frame each, so the interface sees a press and then a release instead of
    // both at once.
    Frames(1);
    input.InjectFingerUp(1, at);
    Frames(1);
  }

  // at() throws for a card that does not exist, so a wrong index ends the test with an error
  // instead of reading past the list.
  ModuloUI& Card(int i) { return *menu->modulosUIList.at(std::size_t(i)).Get(); }
  static bool Shown(const WeakRef<GameObject>& panel) { return panel->activeInHierarchy(); }
  static bool Shown(Component& c) { return c.gameObject().activeInHierarchy(); }

  // The services outlive the engine.
  NullRenderer renderer{1920, 1080};
  // Members are built in this order and destroyed in reverse: graphics needs renderer, ui needs
  // input, and engine must go before the services registered with it.
  Graphics graphics;
  Input input;
  UiInput ui;
  Engine engine;
  test::TempDir dir;
  HUD_MainMenu* menu = nullptr;
  GameMaster* master = nullptr;
  // Starts at −1, which is no module's index, so a map that was never built cannot pass for module
  // 0.
  int activeWhenMapBuilt = -1;
};

TEST_F(MainMenuTest, OneCardPerModuleInCatalogueOrderAndARow600PerCard) {
  ASSERT_EQ(menu->modulosUIList.size(), 3u);
  const char* names[] = {"Mòdul A", "Mòdul B", "Mòdul C"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Card(i).indexModule, i);
    EXPECT_EQ(Card(i).text->text, names[i]);
    EXPECT_TRUE(Card(i).coverPage->sprite) << "the cover picture is drawn";
    EXPECT_EQ(Card(i).gameObject().parent(), &menu->moduleLayout->gameObject());
  }
  // Three cards at 600 each give 1800.
  EXPECT_FLOAT_EQ(menu->scrollContainer->size().x, 1800);
  // The program starts on the start panel, delete mode off.
  EXPECT_EQ(menu->nPanel, int(Panel::Start));
  EXPECT_TRUE(Shown(menu->Start_Panel));
  EXPECT_FALSE(menu->isInDeleteMode);
  EXPECT_FALSE(Shown(menu->DeleteModePanel));
}

TEST_F(MainMenuTest, EachPanelShowsItsPartsAndHidesTheRest) {
  struct Case {
    Panel panel;
    bool start, confirm, help;
  };
  const Case cases[] = {
      {Panel::Start, true, false, false},
      {Panel::SelectModule, false, false, false},
      {Panel::ConfirmResetModule, false, true, false},
      {Panel::Help_Reset, false, true, true},
      {Panel::Settings, false, false, false},
  };
  for (const Case& c : cases) {
    // The settings and the loading panel are opened before every change, so the checks below show
    // that ChangePanel() closes them, not merely that they were never open.
    menu->SettingsButton();
    menu->Loading_Panel->SetActive(true);
    menu->ChangePanel(c.panel);
    SCOPED_TRACE(int(c.panel));
    EXPECT_EQ(menu->nPanel, int(c.panel));
    // The module panel is expected under all five panels: the others lie over it and do not
    // replace it.
    EXPECT_TRUE(Shown(menu->SelectModule_Panel));
    EXPECT_FALSE(Shown(menu->Loading_Panel));
    EXPECT_FALSE(Shown(menu->Settings_Panel));
    EXPECT_EQ(Shown(menu->Start_Panel), c.start);
    EXPECT_EQ(Shown(menu->ResetConfirm_Panel), c.confirm);
    EXPECT_EQ(Shown(*menu->helpPanel), c.help);
  }
}

TEST_F(MainMenuTest, DeleteModeShowsEveryResetControlButOnlyModulesWithProgressTakeIt) {
  // The arguments are module, point and score. Only module 1 gets progress, so only its card
  // should show the centre mark and have a reset control that can be pressed.
  master->SetPointScore(1, 0, 2);
  OpenMenu();  // as when the pupil comes back from a map
  EXPECT_FALSE(Shown(*Card(0).center));
  EXPECT_TRUE(Shown(*Card(1).center));
  EXPECT_FALSE(Shown(*Card(0).resetButton)) << "reset controls only show in delete mode";

  Tap("StartButton");
  Tap("DeleteModeButton");
  EXPECT_TRUE(menu->isInDeleteMode);
  EXPECT_TRUE(Shown(menu->DeleteModePanel));
  EXPECT_EQ(menu->deleteModeButton->color, menu->delteButtonColor_ON);
  EXPECT_EQ(menu->deleteModeIcon->color, menu->delteIconColor_ON);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Shown(*Card(i).resetButton));
    EXPECT_EQ(Card(i).resetButton->IsInteractable(), i == 1);
    // In delete mode no card can be played, whether it has progress or not, so a tap meant for a
    // reset cannot open a map.
    EXPECT_FALSE(Card(i).playButton->IsInteractable());
  }
  // A reset control without progress takes the press and does nothing.
  Tap("ResetButton_0");
  EXPECT_FALSE(Shown(menu->ResetConfirm_Panel));

  Tap("DeleteModeButton");
  EXPECT_FALSE(menu->isInDeleteMode);
  EXPECT_EQ(menu->deleteModeButton->color, menu->delteButtonColor_OFF);
  EXPECT_EQ(menu->deleteModeIcon->color, menu->delteIconColor_OFF);
  EXPECT_FALSE(Shown(*Card(1).resetButton));
  EXPECT_TRUE(Card(1).playButton->IsInteractable());
}

TEST_F(MainMenuTest, ConfirmResetsOnlyTheCardWhoseResetWasPressedLast) {
  // Both modules get progress, with different points and scores, so that a reset of the wrong one,
  // or of both, shows up in the checks below.
  master->SetPointScore(0, 3, 5);
  master->SetPointScore(1, 4, 6);
  master->SetPlayerPosition(1, 4);
  OpenMenu();
  menu->ChangePanel(Panel::SelectModule);
  menu->ToggleDaleteMode();
  Frames(1);

  // The first press is cancelled and another card pressed. If the menu kept the first choice,
  // confirming would wipe module 0 instead of module 1.
  Tap("ResetButton_0");
  EXPECT_TRUE(Shown(menu->ResetConfirm_Panel));
  Tap("CancelResetButton");
  Tap("ResetButton_1");
  ASSERT_TRUE(Shown(menu->ResetConfirm_Panel));
  // Capturing starts just before the confirmation, so the exact comparison below covers only what
  // the reset itself logs.
  LogCapture log;
  Tap("ConfirmResetButton");

  EXPECT_EQ(log.Plain(), std::vector<std::string>{"Eliminados datos del modulo"});
  EXPECT_FALSE(master->GetProgress(1));
  EXPECT_EQ(master->GetQuizScore(1, 4), 0);
  EXPECT_EQ(master->GetPlayerPosition(1), 0);
  EXPECT_TRUE(master->GetProgress(0)) << "the first card pressed keeps its progress";
  EXPECT_EQ(master->GetQuizScore(0, 3), 5);

  // The menu has not been reopened here, so the existing card must have been brought up to date by
  // the reset itself.
  EXPECT_FALSE(Card(1).Progress());
  EXPECT_FALSE(Shown(*Card(1).center));
  EXPECT_TRUE(Shown(*Card(1).resetButton));
  EXPECT_FALSE(Card(1).resetButton->IsInteractable());
  EXPECT_FALSE(Shown(menu->ResetConfirm_Panel));
  EXPECT_EQ(menu->nPanel, int(Panel::SelectModule));
  EXPECT_TRUE(menu->isInDeleteMode);
  EXPECT_TRUE(Shown(menu->DeleteModePanel));
  EXPECT_FALSE(Files::Exists(dir.File("data.sav"))) << "a reset is saved with the next save";
}

TEST_F(MainMenuTest, TheResetHelpOpensOverTheConfirmationAndLeadsBackToIt) {
  // Without progress the reset control of card 2 would ignore the tap and the confirmation would
  // never open.
  master->SetPointScore(2, 0, 1);
  OpenMenu();
  menu->ChangePanel(Panel::SelectModule);
  menu->ToggleDaleteMode();
  Frames(1);
  Tap("ResetButton_2");
  Tap("HelpButton");
  EXPECT_EQ(menu->nPanel, int(Panel::Help_Reset));
  ASSERT_TRUE(Shown(*menu->helpPanel));
  EXPECT_EQ(menu->helpPanel->text->text, menu->stringHelpResetModule);
  // The help panel is placed so that its pivot falls on the marker for this help text. Both are
  // compared as world positions, with a small tolerance for rounding.
  Vector3 at = menu->pivotHelpResetModule->transform().position();
  Vector3 pivot = menu->helpPanel->pivot->transform().position();
  EXPECT_NEAR(pivot.x, at.x, 0.01f);
  EXPECT_NEAR(pivot.y, at.y, 0.01f);

  Tap("HelpReturnButton");
  EXPECT_EQ(menu->nPanel, int(Panel::ConfirmResetModule));
  EXPECT_TRUE(Shown(menu->ResetConfirm_Panel));
  EXPECT_FALSE(Shown(*menu->helpPanel));
}

TEST_F(MainMenuTest, OpeningTheSettingsTurnsDeleteModeOffAndClosingThemKeepsThePanel) {
  menu->ChangePanel(Panel::SelectModule);
  menu->ToggleDaleteMode();
  Tap("SettingsButton");
  EXPECT_FALSE(menu->isInDeleteMode);
  EXPECT_FALSE(Shown(menu->DeleteModePanel));
  EXPECT_TRUE(Shown(menu->Settings_Panel));
  EXPECT_TRUE(Shown(menu->SelectModule_Panel));

  Tap("SettingsCloseButton");
  EXPECT_FALSE(Shown(menu->Settings_Panel));
  EXPECT_EQ(menu->nPanel, int(Panel::SelectModule));
}

TEST_F(MainMenuTest, OpeningAModuleRecordsItBeforeItsMapLoadsAndTheMapReplacesTheMenu) {
  menu->ChangePanel(Panel::SelectModule);
  Tap("ModuleTitle_2");
  // Checked before any further frames: the tap alone shows the loading panel and records the
  // module, while the map arrives in the frames that follow.
  EXPECT_TRUE(Shown(menu->Loading_Panel));
  EXPECT_EQ(master->activeModulo, 2);
  Frames(2);
  EXPECT_EQ(activeWhenMapBuilt, 2);
  EXPECT_EQ(engine.scenes().activeSceneName(), "MapC");
  EXPECT_EQ(FindObjectOfType<HUD_MainMenu>(), nullptr);

  // The cover opens its module too.
  OpenMenu();
  menu->ChangePanel(Panel::SelectModule);
  Tap("ModuleCover_0");
  Frames(2);
  // The value was 2 after the first map, so 0 can only come from this second opening.
  EXPECT_EQ(activeWhenMapBuilt, 0);
  EXPECT_EQ(engine.scenes().activeSceneName(), "MapA");
}

TEST_F(MainMenuTest, ComingBackFromAMapRebuildsTheCardsWithOneGameMaster) {
  menu->ChangePanel(Panel::SelectModule);
  Tap("ModuleCover_1");
  Frames(2);
  ASSERT_EQ(engine.scenes().activeSceneName(), "MapB");
  // This pointer was taken while the menu was up and is used here on the map, so the game master
  // has to outlive the change of scene.
  master->SetPlayerPosition(1, 7);  // played on the map
  GameMaster* running = master;

  OpenMenu();
  Frames(1);
  // OpenMenu() has read the instance again. The same pointer and a count of one show that
  // rebuilding the menu neither replaced the game master nor added a second.
  EXPECT_EQ(master, running);
  EXPECT_EQ(FindObjectsOfType<GameMaster>().size(), 1u);
  ASSERT_EQ(menu->modulosUIList.size(), 3u);
  EXPECT_FALSE(Card(0).Progress());
  EXPECT_TRUE(Card(1).Progress());
  EXPECT_TRUE(Shown(*Card(1).center));
  EXPECT_FALSE(Card(2).Progress());
  EXPECT_EQ(master->activeModulo, 1);
}

TEST_F(MainMenuTest, AMapThatCannotBeLoadedLeavesTheMenuUsable) {
  menu->ChangePanel(Panel::SelectModule);
  LogCapture log;
  // The call itself only records the module; the failure comes in the later frames, which must log
  // one error, take the loading panel away and keep the same menu object.
  menu->LoadMap("NoSuchMap", 0);
  EXPECT_EQ(master->activeModulo, 0);
  Frames(2);
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_FALSE(Shown(menu->Loading_Panel));
  EXPECT_EQ(FindObjectOfType<HUD_MainMenu>(), menu);
}

}  // namespace
}  // namespace camins
