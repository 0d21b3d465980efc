// The base of controls that take presses (buttons, on/off switches): the interactable flag and
// the target graphic, tinted while a finger holds the control down and while it is not
// interactable. The input layer calls OnPointerDown/OnPointerUp and, when a finger is lifted over
// the control, Press().
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

namespace camins {

class RectTransform;

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float fadeDuration = 0.1f;
};

class Selectable : public Component {
 public:
  bool interactable = true;
  WeakRef<Graphic> targetGraphic;
  ColorBlock colors;

  RectTransform& rectTransform();
  void SetTargetGraphic(Graphic* g) { targetGraphic = g ? g->WeakAs<Graphic>() : nullptr; }
  // Interactable, shown and enabled.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool isPressed() const { return pressed_; }

  void OnPointerDown();
  void OnPointerUp();
  // A finger lifted over the control; does nothing when it is not interactable.
  virtual void Press() = 0;

  void Awake() override;
  void Update() override;
  bool Animating() const override { return !(tint_ == goal_) || !(TargetTint() == goal_); }

 private:
  Color TargetTint() const;
  bool pressed_ = false;
  Color tint_{1, 1, 1, 1};
  Color from_{1, 1, 1, 1};  // the fade runs from this tint to the goal
  Color goal_{1, 1, 1, 1};
  float fadeTime_ = 0;
};

}  // namespace camins
