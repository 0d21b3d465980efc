// A figure for trying maps out: the arrow keys (or WASD) move it in x and y, the mouse wheel in
// z, and it turns to face the way it walks. It takes no part in the map logic.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/TweenManager.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

namespace camins {

class TestCharacterController : public Component {
 public:
  WeakRef<Animator> anim;  // its own, bool "Moving"; taken at start
  float speed = 1;
  bool left = true;
  float rotationTime = 0.35f;

  void Start() override;
  void Update() override;

 private:
  void Turn(bool toLeft);
  TweenId turn_;
};

}  // namespace camins
