/*
 * Picks a sideways shift for a panel by sliding its rectangle through a fixed list of shifts and
 * summing its overlap with the markers at each; the first clear shift wins, otherwise the smallest
 * sum.
 */
#include "map/BubblePlacement.h"

#include <algorithm>

namespace camins {

namespace {
float OverlapArea(const Rect& a, const Rect& b) {
  float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

// Half the panel less half the tail is 230 - 48 = 182, so 180 still fits.
const std::vector<float>& BubblePlacement::Shifts() {
  // The panel is 460 wide and its tail 96: past 180 the tail would stick out under its edge.
  static const std::vector<float> shifts{0, -90, 90, -180, 180};
  return shifts;
}

float BubblePlacement::ShiftClearOf(const Rect& panel, float unit, const std::vector<Rect>& markers,
                                    float* covered) {
  float best = 0, bestArea = -1;
  if (covered) *covered = 0;
  for (float shift : Shifts()) {
    Rect moved{panel.x + shift * unit, panel.y, panel.width, panel.height};
    float area = 0;
    for (const Rect& m : markers) area += OverlapArea(moved, m);
    if (area == 0) return shift;
    // A negative area means nothing has been tried yet; on a tie the earlier, nearer shift stays.
    if (bestArea < 0 || area < bestArea) {
      best = shift;
      bestArea = area;
    }
  }
  if (covered) *covered = bestArea;
  return best;
}

}  // namespace camins
