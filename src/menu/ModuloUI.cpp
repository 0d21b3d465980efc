// A module card: filled in from its catalogue entry, its controls bound to the menu's actions,
// its progress flag shown by the mark and the reset control.
#include "menu/ModuloUI.h"

#include "engine/core/GameObject.h"
#include "engine/drawing/Pictures.h"

namespace camins {

namespace {
// The control on a pressable label or picture; one is added when the template has none.
Button& PressableOf(Graphic& graphic) {
  if (Button* b = graphic.gameObject().GetComponent<Button>()) return *b;
  Button& b = graphic.gameObject().AddComponent<Button>();
  b.SetTargetGraphic(&graphic);
  return b;
}
}  // namespace

void ModuloUI::Init(const ModuloData& data, bool haveProgress_, std::int32_t modulo,
                    std::function<void()> callback_LoadModulo,
                    std::function<void()> callback_ResetProgress) {
  if (Text* t = text.Get()) t->text = data.name;
  Progress(haveProgress_);
  indexModule = modulo;
  if (Image* cover = coverPage.Get()) cover->sprite = Pictures::Load(data.portada);
  if (Button* reset = resetButton.Get()) reset->gameObject().SetActive(false);
  if (Image* cover = coverPage.Get()) PressableOf(*cover).onClick.AddListener(callback_LoadModulo);
  if (Text* t = text.Get()) PressableOf(*t).onClick.AddListener(callback_LoadModulo);
  if (Button* reset = resetButton.Get()) reset->onClick.AddListener(callback_ResetProgress);
}

void ModuloUI::Progress(bool value) {
  haveProgress = value;
  if (Button* reset = resetButton.Get()) reset->interactable = value;
  if (RectTransform* mark = center.Get()) mark->gameObject().SetActive(value);
}

}  // namespace camins
