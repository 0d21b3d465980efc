// A directed link between two waypoints. Its end positions are read from the waypoints at the
// moment of asking, so an edge follows a waypoint that moves.
#pragma once

#include "engine/core/WeakRef.h"
#include "engine/math/Vector3.h"

namespace camins {

class NodeComponent;

struct Edge {
  WeakRef<NodeComponent> From;
  WeakRef<NodeComponent> To;

  // World positions of the two ends now; an end that is gone is an ArgumentNullError.
  Vector3 FromPosition() const;
  Vector3 ToPosition() const;
};

}  // namespace camins
