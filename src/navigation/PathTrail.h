// A path line drawn as an earthy trail: a smooth curve through the line's points with a dark edge,
// a sandy fill and light dashes down its middle. The points stay exactly the line's own; only the
// drawing rounds the corners between them.
#pragma once

#include <vector>

#include "engine/drawing/LineRenderer.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace camins {

class PathTrail : public LineRenderer {
 public:
  // The fill takes the line's width and colours; the edge shows this much on each side.
  float edgeWidth = 0.16f;
  Color edgeColor = Color::Hex(0x6B4A2B);
  Color dashColor = Color::Hex(0xFFF6DF, 0.9f);
  float dashWidth = 0.2f;
  float dashLength = 0.75f;  // world units along the trail
  float gapLength = 0.6f;
  int subdivisions = 8;  // curve points between two line points

  PathTrail();

  // The drawn curve: a quadratic spline with the line's points as control points, from the first
  // point to the last. Growing the last point only bends the curve's last piece.
  static std::vector<Vector3> Curve(const std::vector<Vector3>& points, int subdivisions);
  // The pieces of `curve` that the dashes cover, measured from its start.
  static std::vector<std::vector<Vector3>> Dashes(const std::vector<Vector3>& curve, float dash,
                                                  float gap);

  void Paint(const PaintContext& ctx) override;
  bool HashLook(LookHash& h) const override;

 private:
  // Strokes drawn with the engine's line strips; they belong to no object.
  LineRenderer edge_, fill_, dash_;
};

}  // namespace camins
