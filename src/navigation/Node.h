// The map author's waypoint: the same network and searches as the game's waypoints, without
// edges or a scene. The map check builds these from a layout file; the running game never does.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/Vector3.h"

namespace camins {

class Node {
 public:
  std::vector<Node*> neighbors;  // an empty entry (null) is no link
  std::vector<Node*> history;    // scratch of the last search that reached this node
  Vector3 playerPos;             // read by nothing
  int ID = 0;                    // read by nothing

  // The searches of the game's graph over Node objects; they do not use `this`.
  std::optional<std::vector<Node*>> Depthwise(Node* start, Node* end) const;
  std::optional<std::vector<Node*>> Breadthwise(Node* start, Node* end) const;

  // After an edit: appends this node to every neighbour's list that lacks it, so links are
  // two-way before anything searches them.
  void CompleteNeighbors();
};

}  // namespace camins
