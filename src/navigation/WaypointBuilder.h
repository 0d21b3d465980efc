// Turns a map layout's waypoints into scene objects: the objects that the quiz point markers and
// the traveller then live on.
#pragma once

#include <vector>

#include "navigation/MapLayout.h"
#include "navigation/NodeComponent.h"

namespace camins {

class GameObject;

class WaypointBuilder {
 public:
  // Name of the child object that marks where the traveller stands at a waypoint.
  static constexpr const char* kStandingPointName = "PlayerPosition";

  // One object per waypoint under `parent`, in layout order, named as its marker and placed at
  // its world position, with a NodeComponent holding the authored links and a standing-point
  // child. Links are completed by the waypoints' start-up; a link to a name that is no marker
  // becomes an empty entry and is logged.
  static std::vector<NodeComponent*> Build(const MapLayout& layout, GameObject& parent);
};

}  // namespace camins
