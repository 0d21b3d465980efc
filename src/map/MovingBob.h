// The traveller's walk, as the art shows it: while the animation bool "Moving" is on, the figure
// bobs up and down and sways a little; standing, it breathes gently.
#pragma once

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Transform.h"
#include "platform/Vector3.h"
#include "platform/WeakRef.h"

namespace camins {

class MovingBob : public Component {
 public:
  WeakRef<Animator> anim;  // set by the scene: the traveller's animation controller
  float height = 0.35f;    // world units of a step's bob
  float stepsPerSecond = 3.2f;

  void Start() override { rest_ = transform().localPosition(); }
  void Update() override;

 private:
  Vector3 rest_;
  float phase_ = 0;
};

}  // namespace camins
