// The points of the map's path lines, without drawing them: seeded wavy points between two
// waypoints and the register of lines already drawn. The path drawer component draws what this
// produces; the points come from a generator of its own, so lines never disturb the quiz's draws.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "navigation/Edge.h"
#include "navigation/Segments.h"

namespace camins {

class PathLines {
 public:
  int steps = 6;       // points per line, both ends included; at least 2
  float variance = 1;  // largest offset of each coordinate of an inner point, world units
  std::vector<Segments> avaiblesPathList;  // lines already drawn, each in both directions
  float appearSpeed = 0.2f;                // world units a growing line advances per frame
  int seed = 14;                           // inner point i is drawn with the seed `seed` + i

  // Point i (0 … steps − 1) of a segment's line: the ends lie on the waypoints; inner points are
  // pushed off the straight line by three draws, the same for point i of every line.
  Vector3 Point(const Segments& segment, int i);
  // All `steps` points: the finished line.
  std::vector<Vector3> Points(const Segments& segment);

  // The edge's segment when its line is new, recorded in both directions from now on; none when
  // a line already joins the two positions, whichever way it was asked for.
  std::optional<Segments> ClaimSegment(const Edge& edge);
  std::optional<Segments> ClaimSegment(const Segments& segment);

 private:
  RandomGenerator random_{0};
};

}  // namespace camins
