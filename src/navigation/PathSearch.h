// The two path searches over any waypoint kind that has a `neighbors` list and a `history`
// scratch list: one algorithm with a stack (depth-wise) or a queue (breadth-wise) as frontier.
#pragma once

#include <deque>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/base/GameError.h"
#include "engine/core/WeakRef.h"

namespace camins::path_search {

// A neighbour entry may be a plain pointer or a weak handle; an empty one is no link.
template <class N>
N* Target(N* entry) {
  return entry;
}
template <class N>
N* Target(const WeakRef<N>& entry) {
  return entry.Get();
}

enum class Order { Depthwise, Breadthwise };

// The waypoints from `start` to `end`, both included, or none when `end` cannot be reached.
// Every waypoint reached gets a fresh `history`, so lists returned earlier never change.
template <class N>
std::optional<std::vector<N*>> Find(N* start, N* end, Order order) {
  if (!start) throw ArgumentNullError("start");
  if (!end) throw ArgumentNullError("end");

  std::deque<N*> frontier;
  std::unordered_set<const N*> visited;
  frontier.push_back(start);
  visited.insert(start);
  start->history = {};

  while (!frontier.empty()) {
    N* current;
    if (order == Order::Depthwise) {
      current = frontier.back();
      frontier.pop_back();
    } else {
      current = frontier.front();
      frontier.pop_front();
    }
    // The end counts only when taken from the frontier, not when discovered.
    if (current == end) {
      end->history.push_back(end);
      return end->history;
    }
    for (const auto& entry : current->neighbors) {
      N* next = Target(entry);
      // Marked when discovered, so the first waypoint that discovers it fixes its history.
      if (!next || !visited.insert(next).second) continue;
      next->history = current->history;
      next->history.push_back(current);
      frontier.push_back(next);
    }
  }
  return std::nullopt;
}

}  // namespace camins::path_search
