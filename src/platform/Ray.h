// A half-line from a point in a direction: what a touch on the screen points at in the world.
#pragma once

#include "platform/Vector3.h"

namespace camins {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace camins
