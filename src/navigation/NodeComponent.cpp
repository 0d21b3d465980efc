// Start-up completion of a waypoint's links: a link authored on one side only is completed by the
// waypoint that authored it, whichever of the two starts first.
#include "navigation/NodeComponent.h"

namespace camins {

bool NodeComponent::HasNeighbor(const NodeComponent& other) const {
  for (const auto& n : neighbors)
    if (n.Get() == &other) return true;
  return false;
}

void NodeComponent::Start() {
  edges.clear();
  auto self = WeakAs<NodeComponent>();
  for (const auto& entry : neighbors) {
    NodeComponent* other = entry.Get();
    if (!other) continue;
    edges.push_back(Edge{self, entry});
    // A waypoint that lists itself already holds the link, so this list never grows here.
    if (other->HasNeighbor(*this)) continue;
    other->neighbors.push_back(self);
    other->edges.push_back(Edge{entry, self});
  }
}

}  // namespace camins
