// The main menu: one card per module in a scrolling row, the panels it switches between, delete
// mode with the reset of a module's progress behind a confirmation bubble, and opening a map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Color.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "menu/HelpPanel.h"
#include "menu/ModuloUI.h"

namespace camins {

class BafaradaController;
class GameMaster;

class HUD_MainMenu : public Component {
 public:
  enum class PanelName { Start, SelectModule, ConfirmResetModule, Help_Reset, Settings };

  // ---- Set by the scene, in this order (master is taken at start).
  GameMaster* master = nullptr;
  std::int32_t nPanel = 0;  // the panel shown when the menu starts
  WeakRef<GameObject> Start_Panel;
  WeakRef<GameObject> SelectModule_Panel;
  WeakRef<GameObject> ResetConfirm_Panel;
  WeakRef<GameObject> Settings_Panel;
  WeakRef<GameObject> Loading_Panel;
  WeakRef<HelpPanel> helpPanel;
  WeakRef<RectTransform> pivotHelpResetModule;
  std::string stringHelpResetModule;
  WeakRef<Button> confirmResetProgress_Button;
  WeakRef<RectTransform> scrollContainer;  // the row's content area; its width follows the cards
  WeakRef<LayoutGroup> moduleLayout;       // holds the cards in creation order
  Prefab moduloUITemplate;                 // builds one card, with a ModuloUI on its root
  std::vector<WeakRef<ModuloUI>> modulosUIList;
  WeakRef<BafaradaController> resetModuleBafarada;
  bool isInDeleteMode = false;
  WeakRef<Image> deleteModeButton;
  WeakRef<Image> deleteModeIcon;
  WeakRef<GameObject> DeleteModePanel;
  Color delteButtonColor_OFF;
  Color delteButtonColor_ON;
  Color delteIconColor_OFF;
  Color delteIconColor_ON;

  // The start of the menu: the cards from the game master's state, delete mode off, the panel.
  void Start() override;

  // ---- Called by the scene's controls.
  void ChangePanel(std::int32_t toPanel);
  void ChangePanel(PanelName toPanel);
  void SetModeDelete(bool flag);
  void ToggleDaleteMode();
  void SettingsButton();
  void LoadMap(const std::string& scene, std::int32_t modulo);

  // ---- Called by the cards.
  void AddModuleUI(std::int32_t modulo);
  void OpenConfirmResetModuleProgressPanel(ModuloUI& moduloUI);
  void ResetModuleProgress(ModuloUI& moduleUI);

  // ---- Routines.
  // Records the module as the active one, then replaces the menu with its map scene.
  Routine LoadingMap(std::string scene, std::int32_t modulo);

 private:
  static void Show(const WeakRef<GameObject>& panel, bool shown);
};

}  // namespace camins
