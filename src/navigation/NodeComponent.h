// A waypoint of a map's path network, on the same object as its quiz point marker; its world
// position is the object's. At start-up it makes its links two-way and builds one edge per link.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "navigation/Edge.h"

namespace camins {

class Graph;

class NodeComponent : public Component {
 public:
  // Set by the scene; completed at start-up. Their order is the order the searches visit them;
  // an empty entry is no link.
  std::vector<WeakRef<NodeComponent>> neighbors;
  // One per neighbour, From = this waypoint; filled at start-up.
  std::vector<Edge> edges;
  // Scratch of the last search that reached this waypoint: the path from that search's start up
  // to, not including, this waypoint.
  std::vector<NodeComponent*> history;
  // Set by the scene; read by nothing.
  WeakRef<Graph> graph;

  // Appends a link to the authored list (scene building).
  void AddNeighbor(NodeComponent& other) { neighbors.push_back(other.WeakAs<NodeComponent>()); }
  // True when `other` is in this waypoint's neighbour list.
  bool HasNeighbor(const NodeComponent& other) const;

  // Start-up: makes every authored link two-way and builds the edges, before any search.
  void Start() override;
};

}  // namespace camins
