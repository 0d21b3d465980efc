// The fox as the art shows it: it faces the way the bool "LookRight" says and, while "Excited",
// hops on the spot with its tail up.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/drawing/SpriteRenderer.h"
#include "engine/math/Vector3.h"

namespace camins {

class FoxLook : public Component {
 public:
  WeakRef<Animator> anim;          // set by the scene: the fox's animation controller
  WeakRef<SpriteRenderer> sprite;  // on this object; drawn facing left

  void Start() override;
  void Update() override;

 private:
  Vector3 rest_;
  float phase_ = 0;
};

}  // namespace camins
