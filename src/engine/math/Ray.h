// A half-line in the world: where it starts and which way it goes (a unit direction), as a camera
// casts one through a screen point to find what a finger touches.
#pragma once

#include "engine/math/Vector3.h"

namespace camins {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::Forward();

  Ray() = default;
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace camins
