// The trail's curve cuts every inner corner through the middles of the two lines that meet there,
// so a line that grows point by point keeps the curve it has already drawn.
#include "navigation/PathTrail.h"

#include <algorithm>

namespace camins {

namespace {
constexpr int kCapPoints = 4;

Vector3 Middle(Vector3 a, Vector3 b) {
  return (a + b) * 0.5f;
}

// A quadratic curve from `a` to `b` bent towards `control`, without its first point.
void AppendBend(std::vector<Vector3>& out, Vector3 a, Vector3 control, Vector3 b, int pieces) {
  // Starts at 1 because the caller's list already ends with `a`; the last step has t = 1 and lands
  // on `b`, where the next bend begins.
  for (int s = 1; s <= pieces; ++s) {
    float t = float(s) / float(pieces);
    float u = 1 - t;
    out.push_back(a * (u * u) + control * (2 * u * t) + b * (t * t));
  }
}
}  // namespace

PathTrail::PathTrail() {
  startWidth = endWidth = 0.9f;
  startColor = endColor = Color::Hex(0xE9C98F);
  numCapVertices = kCapPoints;
  edge_.numCapVertices = fill_.numCapVertices = dash_.numCapVertices = kCapPoints;
}

std::vector<Vector3> PathTrail::Curve(const std::vector<Vector3>& points, int subdivisions) {
  const std::size_t n = points.size();
  // Fewer than three points leave no corner to round. Six points with 8 subdivisions give 2 + 4 *
  // 8 + 1 = 35 curve points.
  if (n < 3) return points;
  const int pieces = std::max(1, subdivisions);
  std::vector<Vector3> out{points[0], Middle(points[0], points[1])};
  for (std::size_t k = 1; k + 1 < n; ++k)
    AppendBend(out, Middle(points[k - 1], points[k]), points[k], Middle(points[k], points[k + 1]),
               pieces);
  out.push_back(points[n - 1]);
  return out;
}

std::vector<std::vector<Vector3>> PathTrail::Dashes(const std::vector<Vector3>& curve, float dash,
                                                    float gap) {
  std::vector<std::vector<Vector3>> dashes;
  // A zero dash with a zero gap would keep the cutting loop below from ever ending, so the dash
  // must be positive; a zero gap alone is fine.
  if (curve.size() < 2 || dash <= 0 || gap < 0) return dashes;
  bool inDash = true;
  float left = dash;  // of the present dash or gap
  std::vector<Vector3> current{curve[0]};
  for (std::size_t i = 1; i < curve.size(); ++i) {
    Vector3 a = curve[i - 1];
    const Vector3 b = curve[i];
    float length = Vector3::Distance(a, b);
    // One stretch may hold several cuts. With dash 0.75 and gap 0.6, a straight stretch of 2 units
    // is cut at 0.75 and 1.35, and the dash begun at 1.35 runs on into the next stretch.
    while (length >= left) {
      // The length can be 0 here when the gap is 0 and the last cut fell on `b`; the test avoids
      // dividing zero by zero.
      Vector3 cut = length > 0 ? Vector3::Lerp(a, b, left / length) : b;
      if (inDash) {
        current.push_back(cut);
        dashes.push_back(std::move(current));
      }
      current = {cut};
      length -= left;
      a = cut;
      inDash = !inDash;
      left = inDash ? dash : gap;
    }
    left -= length;
    if (inDash) current.push_back(b);
  }
  // The curve's end may cut the last dash short; one that began exactly at the end has a single
  // point and is dropped.
  if (inDash && current.size() >= 2) dashes.push_back(std::move(current));
  return dashes;
}

void PathTrail::Paint(const PaintContext& ctx) {
  if (positionCount() < 2) return;
  const std::vector<Vector3> curve = Curve(positions(), subdivisions);
  for (LineRenderer* stroke : {&edge_, &fill_, &dash_}) stroke->useWorldSpace = useWorldSpace;

  // The edge goes first so that the fill covers its middle: 0.9 + 2 * 0.16 = 1.22 wide under a
  // fill of 0.9.
  edge_.startWidth = startWidth + 2 * edgeWidth;
  edge_.endWidth = endWidth + 2 * edgeWidth;
  edge_.SetColor(edgeColor);
  edge_.SetPositions(curve);
  edge_.Paint(ctx);

  fill_.startWidth = startWidth;
  fill_.endWidth = endWidth;
  fill_.startColor = startColor;
  fill_.endColor = endColor;
  fill_.SetPositions(curve);
  fill_.Paint(ctx);

  dash_.SetWidth(dashWidth);
  dash_.SetColor(dashColor);
  for (const std::vector<Vector3>& piece : Dashes(curve, dashLength, gapLength)) {
    dash_.SetPositions(piece);
    dash_.Paint(ctx);
  }
}

// A new field that changes what Paint draws must be mixed in here too, or two different looks
// would hash alike.
bool PathTrail::HashLook(LookHash& h) const {
  LineRenderer::HashLook(h);
  h.Mix(edgeWidth), h.Mix(edgeColor), h.Mix(dashColor);
  h.Mix(dashWidth), h.Mix(dashLength), h.Mix(gapLength);
  h.Mix(subdivisions);
  return true;
}

}  // namespace camins
