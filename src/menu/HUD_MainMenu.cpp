// The main menu's behaviour: building the cards from the game master, switching panels, delete
// mode, the reset behind its confirmation, and the routine that hands the screen to a map.
#include "menu/HUD_MainMenu.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "map/BafaradaController.h"
#include "state/GameMaster.h"

namespace camins {

namespace {
// Layout units of the card row per card, spacing included.
constexpr std::int32_t kCardWidth = 600;

// Where an element is now: its chain of elements placed from the overlay down first, so that a
// change made in this frame (a bubble moved, a row scrolled) is taken into account.
Vector3 WorldPosition(RectTransform& element) {
  // Collected from the element upwards, hence the reverse walk below: a parent must be placed
  // before its children are.
  std::vector<RectTransform*> chain;
  for (GameObject* o = &element.gameObject(); o; o = o->parent())
    if (auto* rt = o->GetComponent<RectTransform>()) chain.push_back(rt);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
  return element.transform().position();
}
}  // namespace

// A panel that is unset or already destroyed is skipped, so callers need no checks of their own.
void HUD_MainMenu::Show(const WeakRef<GameObject>& panel, bool shown) {
  if (GameObject* p = panel.Get()) p->SetActive(shown);
}

void HUD_MainMenu::Start() {
  master = GameMaster::instance();
  if (!master) {
    Log::Error("The main menu found no game master; no module cards are shown");
  } else {
    const auto count = static_cast<std::int32_t>(master->allModules.size());
    for (std::int32_t i = 0; i < count; ++i) AddModuleUI(i);
  }
  // The cards must exist by now, as SetModeDelete sets the buttons of those in modulosUIList.
  isInDeleteMode = false;
  SetModeDelete(false);
  ChangePanel(nPanel);
}

// Needs a master and a valid index: master is used unchecked, and at() throws when the index is
// out of range. Start guarantees both.
void HUD_MainMenu::AddModuleUI(std::int32_t modulo) {
  const ModuloData& data = master->allModules.at(static_cast<std::size_t>(modulo));
  LayoutGroup* layout = moduleLayout.Get();
  if (!layout || !moduloUITemplate) return;
  GameObject& card = Instantiate(moduloUITemplate, &layout->gameObject());
  ModuloUI* ui = card.GetComponent<ModuloUI>();
  // The component may sit on the card's root or somewhere below it.
  if (!ui) ui = card.GetComponentInChildren<ModuloUI>(true);
  if (!ui) {
    Log::Error("The module card template has no ModuloUI");
    return;
  }
  if (RectTransform* r = ui->rect.Get()) r->transform().SetLocalScale(Vector3::One());

  if (RectTransform* content = scrollContainer.Get()) {
    // The new card is already a child and is counted, so the third card makes the row 1800 units
    // wide.
    const auto cards = static_cast<std::int32_t>(layout->gameObject().childCount());
    content->SetSizeWithCurrentAnchors(RectAxis::Horizontal,
                                       static_cast<float>(kCardWidth * cards));
  }

  const bool haveProgress = master->GetProgress(modulo);
  // The callbacks stay with the card's controls, so they hold weak references and do nothing once
  // the menu or the card is gone. The scene name is copied for the same reason.
  WeakRef<HUD_MainMenu> self = WeakAs<HUD_MainMenu>();
  WeakRef<ModuloUI> weakCard = ui->WeakAs<ModuloUI>();
  const std::string scene = data.scene;
  ui->Init(
      data, haveProgress, modulo,
      [self, scene, modulo] {
        if (HUD_MainMenu* menu = self.Get()) menu->LoadMap(scene, modulo);
      },
      [self, weakCard] {
        HUD_MainMenu* menu = self.Get();
        ModuloUI* c = weakCard.Get();
        if (menu && c) menu->OpenConfirmResetModuleProgressPanel(*c);
      });
  modulosUIList.push_back(weakCard);
}

void HUD_MainMenu::ChangePanel(PanelName toPanel) {
  ChangePanel(static_cast<std::int32_t>(toPanel));
}

// Resets every panel first, then opens what the requested one needs. The module selection stays on
// underneath in each case, and a number that matches no case leaves only that.
void HUD_MainMenu::ChangePanel(std::int32_t toPanel) {
  nPanel = toPanel;
  Show(Loading_Panel, false);
  Show(SelectModule_Panel, true);
  Show(Start_Panel, false);
  Show(Settings_Panel, false);
  Show(ResetConfirm_Panel, false);
  if (HelpPanel* help = helpPanel.Get()) help->gameObject().SetActive(false);

  switch (static_cast<PanelName>(toPanel)) {
    case PanelName::Start:
      Show(Start_Panel, true);
      break;
    case PanelName::SelectModule:
    case PanelName::Settings:
      break;
    case PanelName::ConfirmResetModule:
      Show(ResetConfirm_Panel, true);
      break;
    case PanelName::Help_Reset: {
      // The confirmation is shown first, as the help bubble is opened on top of it. If the help
      // panel or its pivot is missing, the confirmation simply stays without help.
      Show(ResetConfirm_Panel, true);
      HelpPanel* help = helpPanel.Get();
      RectTransform* at = pivotHelpResetModule.Get();
      if (!help || !at) break;
      WeakRef<HUD_MainMenu> self = WeakAs<HUD_MainMenu>();
      // The callback goes on to the plain confirmation, and ChangePanel hides the help on the way.
      help->Open(WorldPosition(*at), stringHelpResetModule, [self] {
        if (HUD_MainMenu* menu = self.Get()) menu->ChangePanel(PanelName::ConfirmResetModule);
      });
      break;
    }
  }
}

// Also the way to bring the cards' controls in line with their progress, whatever the mode. In
// delete mode a card cannot be played and its reset button appears, but that button reacts only if
// the card has progress. The progress mark depends on haveProgress alone.
void HUD_MainMenu::SetModeDelete(bool flag) {
  isInDeleteMode = flag;
  Show(DeleteModePanel, flag);
  if (Image* b = deleteModeButton.Get())
    b->color = flag ? delteButtonColor_ON : delteButtonColor_OFF;
  if (Image* i = deleteModeIcon.Get()) i->color = flag ? delteIconColor_ON : delteIconColor_OFF;
  for (const WeakRef<ModuloUI>& ref : modulosUIList) {
    ModuloUI* card = ref.Get();
    if (!card) continue;
    if (Button* play = card->playButton.Get()) play->interactable = !flag;
    if (Button* reset = card->resetButton.Get()) {
      reset->gameObject().SetActive(flag);
      reset->interactable = card->haveProgress;
    }
    if (RectTransform* mark = card->center.Get()) mark->gameObject().SetActive(card->haveProgress);
  }
}

void HUD_MainMenu::ToggleDaleteMode() {
  isInDeleteMode = !isInDeleteMode;
  SetModeDelete(isInDeleteMode);
}

// Points the bubble at the pressed card, shows the confirmation and ties the confirm button to
// that card.
void HUD_MainMenu::OpenConfirmResetModuleProgressPanel(ModuloUI& moduloUI) {
  RectTransform* mark = moduloUI.center.Get();
  if (BafaradaController* bubble = resetModuleBafarada.Get(); bubble && mark)
    bubble->UpdatePosition(WorldPosition(*mark), *mark, moduloUI.resetButtonRect.Get());
  ChangePanel(PanelName::ConfirmResetModule);
  Button* confirm = confirmResetProgress_Button.Get();
  if (!confirm) return;
  // Only the card whose reset control was pressed last is reset by the confirm button.
  confirm->onClick.RemoveAllListeners();
  WeakRef<HUD_MainMenu> self = WeakAs<HUD_MainMenu>();
  WeakRef<ModuloUI> card = moduloUI.WeakAs<ModuloUI>();
  // The click may come much later, so the card is looked up again then; if it is gone, nothing is
  // reset.
  confirm->onClick.AddListener([self, card] {
    HUD_MainMenu* menu = self.Get();
    ModuloUI* c = card.Get();
    if (menu && c) menu->ResetModuleProgress(*c);
  });
}

// Clears the card's display and the stored progress, which are separate and must both change.
// Returning to the module selection closes the confirmation; delete mode stays as it was, so
// another card can follow.
void HUD_MainMenu::ResetModuleProgress(ModuloUI& moduleUI) {
  Log::Info("Eliminados datos del modulo");
  moduleUI.Progress(false);
  if (master) master->ResetModuleProgress(moduleUI.indexModule);
  ChangePanel(PanelName::SelectModule);
}

void HUD_MainMenu::LoadMap(const std::string& scene, std::int32_t modulo) {
  StartCoroutine(LoadingMap(scene, modulo));
}

// The scene name is taken by value on purpose: the routine outlives the call in LoadMap, and a
// reference could dangle after the first wait.
Routine HUD_MainMenu::LoadingMap(std::string scene, std::int32_t modulo) {
  Show(Loading_Panel, true);
  // Set before the load begins, so that the module is already chosen when the map's scene starts.
  if (master) master->activeModulo = modulo;
  SceneManager& scenes = Engine::Current().scenes();
  std::shared_ptr<AsyncOperation> load = scenes.LoadSceneAsync(scene);
  // Waits at least one frame even if the load is done at once.
  do {
    co_await EndOfFrame();
  } while (load->progress < 1);
  // Still here: the scene could not be loaded (the scene manager has logged why).
  if (!scenes.IsRegistered(scene)) ChangePanel(PanelName::SelectModule);
}

// Opens the settings over the current panel without going through ChangePanel, so nPanel keeps its
// value; the next ChangePanel closes them. Delete mode is left first, which makes the cards
// playable again.
void HUD_MainMenu::SettingsButton() {
  SetModeDelete(false);
  Show(Settings_Panel, true);
}

}  // namespace camins
