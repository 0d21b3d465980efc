// Where the traveller's bubble stands so that it covers no other marker (one under it could not be
// seen nor tapped): its panel slides sideways over its tail, which keeps pointing at the traveller,
// and when no slide above the traveller is clear, the bubble hangs below the point instead.
#pragma once

#include <vector>

#include "engine/math/Rect.h"

namespace camins {

struct BubblePlacement {
  // The sideways shifts tried, in the bubble's layout units, nearest first; the tail stays under
  // the panel for each.
  static const std::vector<float>& Shifts();

  // The first shift at which `panel` (its world rectangle unshifted, `unit` world units per
  // layout unit) overlaps none of `markers`; else the one that overlaps them least. `covered`
  // receives the area still overlapped.
  static float ShiftClearOf(const Rect& panel, float unit, const std::vector<Rect>& markers,
                            float* covered = nullptr);
};

}  // namespace camins
