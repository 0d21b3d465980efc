// A virtual camera: a view that the main camera takes on while it is the live one. It follows its
// target at an offset (or stays where its object is), with its own field of view; of the shown
// virtual cameras the one with the highest priority is live (the most recently shown on a tie).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace camins {

struct CameraState {
  Vector3 position;
  Quaternion rotation;
  float fieldOfView = 60;

  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

class VirtualCamera : public Component {
 public:
  WeakRef<GameObject> follow;
  Vector3 followOffset{0, 0, -10};
  float fieldOfView = 60;
  int priority = 10;
  // Seconds in which the camera closes most of the distance to a moving target; 0 keeps it exact.
  float damping = 0;

  void SetFollow(GameObject* target) { follow = target ? target->Weak() : nullptr; }
  // Moves the camera's object after its target; called once per frame by the brain.
  void UpdatePlacement(float deltaTime);
  CameraState State() const;

 private:
  bool placed_ = false;
};

}  // namespace camins
