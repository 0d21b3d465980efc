// Line points reseed the generator for every inner point, so a line looks the same on every run
// and whatever was drawn before it.
#include "navigation/PathLines.h"

#include <algorithm>
#include <cstdint>

namespace camins {

namespace {
// The comparison is exact, with no tolerance, so a line counts as already drawn only while both
// waypoints keep exactly the positions recorded for it.
bool SameCoordinates(Vector3 a, Vector3 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
}  // namespace

Vector3 PathLines::Point(const Segments& segment, int i) {
  // With 6 steps, points 0 to 5 get t = 0, 0.2, 0.4, 0.6, 0.8 and 1; a single step would divide by
  // zero.
  float t = std::clamp(static_cast<float>(i) / static_cast<float>(steps - 1), 0.f, 1.f);
  Vector3 p = segment.From + (segment.To - segment.From) * t;
  if (i == 0 || i == steps - 1) return p;
  // The sum is taken in 64 bits because seed + i could overflow an int; the cast then wraps it to
  // 32 bits.
  random_.InitState(static_cast<std::uint32_t>(static_cast<std::int64_t>(seed) + i));
  p.x += random_.Range(-variance, variance);
  p.y += random_.Range(-variance, variance);
  p.z += random_.Range(-variance, variance);
  return p;
}

std::vector<Vector3> PathLines::Points(const Segments& segment) {
  std::vector<Vector3> points;
  for (int i = 0; i < steps; ++i) points.push_back(Point(segment, i));
  return points;
}

std::optional<Segments> PathLines::ClaimSegment(const Edge& edge) {
  return ClaimSegment(Segments{edge.FromPosition(), edge.ToPosition()});
}

std::optional<Segments> PathLines::ClaimSegment(const Segments& segment) {
  for (const Segments& drawn : avaiblesPathList)
    if (SameCoordinates(drawn.From, segment.From) && SameCoordinates(drawn.To, segment.To))
      return std::nullopt;
  avaiblesPathList.push_back(segment);
  // The reversed copy makes a later request from the other waypoint match too.
  avaiblesPathList.push_back(Segments{segment.To, segment.From});
  return segment;
}

}  // namespace camins
