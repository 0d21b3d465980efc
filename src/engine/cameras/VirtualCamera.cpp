/*
 * Blends camera states and moves a virtual camera's object after its target. State reads the
 * object's transform, so UpdatePlacement has to run first in a frame for State to give the new
 * position.
 */
#include "engine/cameras/VirtualCamera.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace camins {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  CameraState s;
  s.position = Vector3::Lerp(a.position, b.position, t);
  s.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
  // Normalised lerp the shorter way round: close enough to a slerp for camera blends.
  Quaternion q = b.rotation;
  float dot = a.rotation.x * q.x + a.rotation.y * q.y + a.rotation.z * q.z + a.rotation.w * q.w;
  if (dot < 0) q = {-q.x, -q.y, -q.z, -q.w};
  Quaternion r{a.rotation.x + (q.x - a.rotation.x) * t, a.rotation.y + (q.y - a.rotation.y) * t,
               a.rotation.z + (q.z - a.rotation.z) * t, a.rotation.w + (q.w - a.rotation.w) * t};
  float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  s.rotation = n > 1e-6f ? Quaternion{r.x / n, r.y / n, r.z / n, r.w / n} : b.rotation;
  return s;
}

void VirtualCamera::UpdatePlacement(float deltaTime) {
  GameObject* target = follow.Get();
  if (!target) return;
  Vector3 goal = target->transform().position() + followOffset;
  // The first placement jumps straight to the goal, so the camera does not glide in from wherever
  // its object was made.
  if (damping <= 0 || !placed_) {
    transform().SetPosition(goal);
  } else {
    // Independent of frame length: for a goal at rest, exp(-3), about 5% of the distance, is left
    // after `damping` seconds, in one step or many.
    float k = 1.f - std::exp(-3.f * deltaTime / damping);
    transform().SetPosition(Vector3::Lerp(transform().position(), goal, k));
  }
  placed_ = true;
}

CameraState VirtualCamera::State() const {
  return {transform().position(), transform().rotation(), fieldOfView};
}

}  // namespace camins
