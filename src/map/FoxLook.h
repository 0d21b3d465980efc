// The fox as the art shows it: it faces the way the bool "LookRight" says and, while "Excited",
// hops on the spot with its tail up.
#pragma once

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/SpriteRenderer.h"
#include "platform/Vector3.h"
#include "platform/WeakRef.h"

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
