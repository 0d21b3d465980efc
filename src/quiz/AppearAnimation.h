// The look of the quiz screen's time-and-score block: when its animator receives the trigger
// "Appear", the block pops in from small, overshoots a little and settles.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

namespace camins {

class AppearAnimation : public Component {
 public:
  Animator* animator = nullptr;  // the animator on the same object when the scene sets none
  float startScale = 0.3f;
  float overshoot = 1.12f;
  float growSeconds = 0.3f;
  float settleSeconds = 0.18f;

  void Awake() override;
  void Update() override;
  // The trigger is taken in the next Update, which a sleeping screen would not run.
  bool Animating() const override { return animator && animator->IsTriggerSet("Appear"); }
};

}  // namespace camins
