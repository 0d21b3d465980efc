// The graph holder's searches, over the shared search algorithm.
#include "navigation/Graph.h"

#include "navigation/PathSearch.h"

namespace camins {

// Holds no state of its own: this search and Breadthwise share Find and differ only in the order
// passed, so a change there affects both.
std::optional<std::vector<NodeComponent*>> Graph::Depthwise(NodeComponent* start,
                                                            NodeComponent* end) {
  return path_search::Find(start, end, path_search::Order::Depthwise);
}

std::optional<std::vector<NodeComponent*>> Graph::Breadthwise(NodeComponent* start,
                                                              NodeComponent* end) {
  return path_search::Find(start, end, path_search::Order::Breadthwise);
}

}  // namespace camins
