// A box-shaped collision volume placed, turned and scaled by its object's transform: the touch
// area of a marker, the trigger volume of a critter.
#pragma once

#include <array>

#include "engine/physics/Collider.h"

namespace camins {

class BoxCollider : public Collider {
 public:
  // Set by the scene, in the object's own units.
  Vector3 center;
  Vector3 size = Vector3::One();

  Bounds bounds() const override;
  bool Raycast(const Ray& ray, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity()) const override;

  // The eight corners in world units.
  std::array<Vector3, 8> WorldCorners() const;
};

}  // namespace camins
