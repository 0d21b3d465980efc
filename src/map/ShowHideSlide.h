// An overlay element driven by the animation triggers "Show" and "Hide": it slides out of the
// screen on "Hide" and back into its place on "Show".
#pragma once

#include "engine/animation/TweenManager.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace camins {

class ShowHideSlide : public Component {
 public:
  Vector2 hiddenOffset{-520, 0};  // layout units from its place when hidden
  float seconds = 0.35f;

  void Start() override;
  void Update() override;
  bool Animating() const override;

 private:
  void SlideTo(Vector2 offset);
  Vector2 home_;
  TweenId slide_;
};

}  // namespace camins
