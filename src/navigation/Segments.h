// The two ends of one path line on the map, in world units. The path drawer makes and keeps them,
// one per direction, so that a line between two waypoints is drawn once.
#pragma once

#include "engine/math/Vector3.h"

namespace camins {

struct Segments {
  Vector3 From;
  Vector3 To;
};

}  // namespace camins
