// The bob is a rectified sine, so that the figure lands on every step instead of floating.
#include "map/MovingBob.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace camins {

void MovingBob::Update() {
  constexpr float kTau = 6.2831853f;
  const bool moving = anim && anim->GetBool("Moving");
  phase_ += Time::deltaTime() * (moving ? stepsPerSecond : 0.6f);
  if (phase_ > 1000) phase_ -= 1000;
  float lift = moving ? height * std::fabs(std::sin(phase_ * kTau / 2))
                      : height * 0.08f * (1 + std::sin(phase_ * kTau));
  transform().SetLocalPosition(rest_ + Vector3{0, lift, 0});
  // A squash on landing reads as weight; standing keeps the figure's own shape.
  float squash = moving ? 1 - 0.06f * (1 - std::fabs(std::sin(phase_ * kTau / 2))) : 1;
  transform().SetLocalScale({2 - squash, squash, 1});
}

}  // namespace camins
