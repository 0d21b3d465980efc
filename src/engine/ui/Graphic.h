// The base of every widget that draws: a colour, the touch-target flag, and the tint that a
// control lays over it (pressed, not interactable). Only shown graphics with the touch-target flag
// on take touches and count for the test whether a finger is over a widget.
#pragma once

#include "engine/animation/Ease.h"
#include "engine/animation/TweenManager.h"
#include "engine/core/Component.h"
#include "engine/drawing/PaintContext.h"
#include "engine/math/Color.h"

namespace camins {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform& rectTransform();
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  // The colour it is drawn with: its own times the tint.
  Color drawnColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
  }

  void Awake() override;
  // Draws the graphic into its rectangle; `ctx.world` is its local-to-world placement.
  virtual void Paint(const PaintContext& ctx) = 0;

 private:
  Color tint_ = Color::White();
};

// Tweens a widget's colour; the tween dies with the widget's object.
TweenId TweenColor(Graphic& graphic, Color to, float duration, Ease ease = Ease::Default);

}  // namespace camins
