// The map author's check of a layout's network: the 22 markers with IDs 0 to 21 once each, every
// neighbour entry naming a marker, a first point that exists, and every marker reachable once
// links are made two-way as the game's start-up makes them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "navigation/MapLayout.h"

namespace camins {

class MapLayoutCheck {
 public:
  static constexpr int kQuizPoints = 22;

  // One line per fault, in the order found; empty when the layout is sound.
  static std::vector<std::string> Faults(const MapLayout& layout);
  // The number of distinct two-way links once completed (for the check's summary).
  static int LinkCount(const MapLayout& layout);
  // The check of a layout read by scene name or file: one line per fault, or a summary, to
  // `out`. 0 when sound, 1 on any fault or when it cannot be read.
  static int Report(const std::string& nameOrPath, const std::string& assetsDir, std::ostream& out);
};

}  // namespace camins
