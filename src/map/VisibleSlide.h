// An overlay element that follows the animation bool "Visible": it slides into its place and
// fades in while the bool is on, and slides away while it is off.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace camins {

class VisibleSlide : public Component {
 public:
  Vector2 hiddenOffset{0, -220};  // layout units from its place when hidden
  float seconds = 0.3f;           // of a whole slide

  void Start() override;
  void Update() override;
  bool Animating() const override;
  // 0 hidden, 1 in place.
  float shown() const { return shown_; }

 private:
  float Goal() const;
  Vector2 home_;
  float shown_ = 0;
};

}  // namespace camins
