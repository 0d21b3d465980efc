// Creates the waypoint objects first and links them second, so that a link may name a marker
// that comes later in the file.
#include "navigation/WaypointBuilder.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace camins {

std::vector<NodeComponent*> WaypointBuilder::Build(const MapLayout& layout, GameObject& parent) {
  std::vector<NodeComponent*> nodes;
  std::map<std::string, NodeComponent*> byName;
  for (const WaypointLayout& w : layout.waypoints) {
    GameObject& object = GameObject::Create(w.name, &parent);
    object.transform().SetPosition(w.position);
    GameObject& standing = GameObject::Create(kStandingPointName, &object);
    // Placed after its parent, since moving the parent later would carry the child away from its
    // authored position.
    standing.transform().SetPosition(w.standingPoint);
    NodeComponent& node = object.AddComponent<NodeComponent>();
    nodes.push_back(&node);
    // With a repeated name the first waypoint keeps it, and links to that name lead there. Both
    // objects are still created.
    byName.emplace(w.name, &node);
  }
  // nodes[i] belongs to layout.waypoints[i], because the first loop adds exactly one node per
  // waypoint.
  for (std::size_t i = 0; i < layout.waypoints.size(); ++i) {
    const WaypointLayout& w = layout.waypoints[i];
    for (const auto& entry : w.neighbors) {
      // A link without a name is treated like an unknown one and becomes an empty entry, but only
      // the unknown name is logged.
      auto it = entry ? byName.find(*entry) : byName.end();
      if (it != byName.end()) {
        nodes[i]->AddNeighbor(*it->second);
        continue;
      }
      if (entry)
        Log::Error("map layout " + layout.scene + ": marker \"" + w.name + "\" lists \"" + *entry +
                   "\", which is not a marker");
      nodes[i]->neighbors.emplace_back();
    }
  }
  return nodes;
}

}  // namespace camins
