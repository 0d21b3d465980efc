// Edge ends read through the waypoints' objects.
#include "navigation/Edge.h"

#include "engine/base/GameError.h"
#include "engine/core/Transform.h"
#include "navigation/NodeComponent.h"

namespace camins {

namespace {
// The end's name goes into the error, so whoever catches it can tell which waypoint was missing;
// no default position is returned.
Vector3 PositionOf(const WeakRef<NodeComponent>& end, const char* name) {
  NodeComponent* node = end.Get();
  if (!node) throw ArgumentNullError(name);
  return node->transform().position();
}
}  // namespace

Vector3 Edge::FromPosition() const {
  return PositionOf(From, "From");
}

Vector3 Edge::ToPosition() const {
  return PositionOf(To, "To");
}

}  // namespace camins
