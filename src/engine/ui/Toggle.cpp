/*
 * Keeps the switch's state and its check graphic in step, hiding the graphic with a zero-alpha
 * tint.
 */
#include "engine/ui/Toggle.h"

namespace camins {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  // Runs last, so handlers already find the new state and check in place.
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* g) {
  graphic = g ? g->WeakAs<Graphic>() : nullptr;
  ShowCheck();
}

void Toggle::ShowCheck() {
  if (Graphic* g = graphic.Get()) g->SetTint({1, 1, 1, isOn_ ? 1.f : 0.f});
}

}  // namespace camins
