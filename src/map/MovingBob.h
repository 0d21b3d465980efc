// The traveller's walk, as the art shows it: while the animation bool "Moving" is on, the figure
// bobs up and down and sways a little; standing, it breathes gently.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Vector3.h"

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
