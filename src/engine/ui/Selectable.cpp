/*
 * Fades the target graphic towards the tint that the interactable and pressed flags call for. The
 * pointer calls only change pressed_; Update notices a new goal, restarts the fade from the tint
 * now shown and writes the blend to the graphic.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace camins {

RectTransform& Selectable::rectTransform() {
  return RectTransform::Of(gameObject());
}

void Selectable::Awake() {
  if (!targetGraphic) SetTargetGraphic(gameObject().GetComponent<Graphic>());
  // All three start equal, so the control appears in its proper tint without a fade.
  tint_ = from_ = goal_ = TargetTint();
  if (Graphic* g = targetGraphic.Get()) g->SetTint(tint_);
}

Color Selectable::TargetTint() const {
  if (!interactable) return colors.disabledColor;
  return pressed_ ? colors.pressedColor : colors.normalColor;
}

void Selectable::OnPointerDown() {
  if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp() {
  pressed_ = false;
}

void Selectable::Update() {
  // A press does not outlast a loss of interactable, so the control does not come back looking
  // pressed.
  if (!interactable) pressed_ = false;
  Color goal = TargetTint();
  if (!(goal == goal_)) {
    goal_ = goal;
    from_ = tint_;
    fadeTime_ = 0;
  }
  fadeTime_ += Time::unscaledDeltaTime();
  float k = colors.fadeDuration > 0 ? std::min(1.f, fadeTime_ / colors.fadeDuration) : 1.f;
  tint_ = Color::Lerp(from_, goal_, k);
  if (Graphic* g = targetGraphic.Get()) g->SetTint(tint_);
}

}  // namespace camins
