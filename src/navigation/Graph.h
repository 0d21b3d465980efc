// The map's graph holder and the two path searches over its waypoints. The searches are
// class-level: they work on the waypoints passed to them, with no Graph needed.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "navigation/Edge.h"
#include "navigation/NodeComponent.h"
#include "navigation/Segments.h"

namespace camins {

class PathDrawer;

class Graph : public Component {
 public:
  // Filled by the scene; no operation reads them.
  std::vector<WeakRef<NodeComponent>> nodes;
  std::vector<Edge> edges;
  std::vector<Segments> segments;
  bool gizmosFlag = false;
  WeakRef<PathDrawer> pathDrawer;

  // The waypoints from `start` to `end`, both included, or none when `end` cannot be reached.
  // Goes on from the last newly discovered neighbour first.
  static std::optional<std::vector<NodeComponent*>> Depthwise(NodeComponent* start,
                                                              NodeComponent* end);
  // Same, with the fewest edges; ties go to the earliest-expanded predecessor.
  static std::optional<std::vector<NodeComponent*>> Breadthwise(NodeComponent* start,
                                                                NodeComponent* end);
};

}  // namespace camins
