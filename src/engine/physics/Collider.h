// The base of every 3D collision volume on an object: its world bounds, a ray test for taps, and
// whether it is a trigger whose overlaps are reported to the objects' trigger receivers.
#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"

namespace camins {

class Collider;

struct RaycastHit {
  const Collider* collider = nullptr;
  Vector3 point;
  float distance = 0;
};

class Collider : public Component {
 public:
  // Set by the scene: overlaps with other volumes are reported instead of blocking.
  bool isTrigger = false;

  virtual Bounds bounds() const = 0;
  // Where the ray enters the volume within maxDistance; a ray that starts inside does not hit.
  virtual bool Raycast(const Ray& ray, RaycastHit& hit,
                       float maxDistance = std::numeric_limits<float>::infinity()) const = 0;
};

}  // namespace camins
