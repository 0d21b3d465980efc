// The author's waypoint: the shared searches, and the two-way completion of its links.
#include "navigation/Node.h"

#include <algorithm>

#include "navigation/PathSearch.h"

namespace camins {

std::optional<std::vector<Node*>> Node::Depthwise(Node* start, Node* end) const {
  return path_search::Find(start, end, path_search::Order::Depthwise);
}

std::optional<std::vector<Node*>> Node::Breadthwise(Node* start, Node* end) const {
  return path_search::Find(start, end, path_search::Order::Breadthwise);
}

void Node::CompleteNeighbors() {
  for (Node* other : neighbors) {
    if (!other || other == this) continue;
    auto& theirs = other->neighbors;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
  }
}

}  // namespace camins
