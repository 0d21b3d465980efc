/*
 * Builds a line strip as triangles in screen space and hands them to the renderer in one call.
 * Points are projected first, since widths and joins are worked out in pixels; then a pair of
 * vertices is placed at each point and joined to the pair before it, and the caps are added at the
 * ends. The look hash covers the same fields that painting reads.
 */
#include "engine/drawing/LineRenderer.h"

#include <algorithm>
#include <cmath>

namespace camins {

// A negative count empties the line; growing it adds default points at the end.
void LineRenderer::SetPositionCount(int count) {
  positions_.resize(std::size_t(std::max(0, count)));
}

// An index out of range is ignored here, and reads as a default point in GetPosition.
void LineRenderer::SetPosition(int index, Vector3 p) {
  if (index >= 0 && index < positionCount()) positions_[std::size_t(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[std::size_t(index)] : Vector3();
}

namespace {
Vector2 Perp(Vector2 d) {
  return {-d.y, d.x};
}
// Vectors shorter than a millionth give zero instead of a division by almost nothing; callers test
// for that zero.
Vector2 Unit(Vector2 d) {
  float m = d.Magnitude();
  return m > 1e-6f ? d / m : Vector2();
}
}  // namespace

// Fewer than two points draw nothing, which also keeps the divisions by n - 1 valid. A single
// point that cannot be projected drops the whole line for this frame.
void LineRenderer::Paint(const PaintContext& ctx) {
  std::size_t n = positions_.size();
  if (n < 2) return;
  // The strip is built on the screen: each point's half width in pixels, its normal from the
  // directions of its two segments.
  std::vector<Vector2> px(n);
  std::vector<float> half(n);
  for (std::size_t i = 0; i < n; ++i) {
    Vector3 w = useWorldSpace ? positions_[i] : ctx.world.Point(positions_[i]);
    if (!ctx.projector.ToPixels(w, px[i])) return;
    float t = float(i) / float(n - 1);
    half[i] = 0.5f * (startWidth + (endWidth - startWidth) * t) * ctx.projector.PixelsPerUnit(w);
  }
  auto colorAt = [&](float t) { return Color::Lerp(startColor, endColor, t); };
  std::vector<Vertex> v;
  std::vector<int> idx;
  v.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 dIn = i > 0 ? Unit(px[i] - px[i - 1]) : Vector2();
    Vector2 dOut = i + 1 < n ? Unit(px[i + 1] - px[i]) : Vector2();
    Vector2 tangent = Unit(dIn + dOut);
    // When the line doubles back on itself the two directions cancel out, so the outgoing one is
    // used, or the incoming one where there is no outgoing.
    if (tangent.SqrMagnitude() == 0) tangent = dOut.SqrMagnitude() > 0 ? dOut : dIn;
    Vector2 normal = Perp(tangent);
    // Mitre: longer at sharp corners, up to twice the width.
    Vector2 segNormal = Perp(dOut.SqrMagnitude() > 0 ? dOut : dIn);
    // A right-angle turn has a half angle of 45 degrees: the cosine is 0.707 and the half width
    // grows by 1.41, keeping the edges parallel. The floor of 0.5 limits the growth to 2.
    float cosHalf = std::fabs(normal.x * segNormal.x + normal.y * segNormal.y);
    float miter = half[i] / std::max(cosHalf, 0.5f);
    Color c = colorAt(float(i) / float(n - 1));
    v.push_back({px[i] + normal * miter, c, {0, 0}});
    v.push_back({px[i] - normal * miter, c, {0, 1}});
    if (i > 0) {
      int a = int(2 * i - 2);
      // Two triangles fill the piece between neighbouring pairs: for i = 1 they are 0, 1, 2 and 1,
      // 3, 2.
      idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
  }
  // Round ends: a fan of half a circle beyond each end.
  if (numCapVertices > 0) {
    // The fan sweeps from one side through the outward direction to the other. With one cap vertex
    // there are two steps, at 0, 90 and 180 degrees, making two triangles.
    for (int end = 0; end < 2; ++end) {
      std::size_t i = end == 0 ? 0 : n - 1;
      Vector2 out = end == 0 ? Unit(px[0] - px[1]) : Unit(px[n - 1] - px[n - 2]);
      Vector2 normal = Perp(out);
      Color c = end == 0 ? startColor : endColor;
      int center = int(v.size());
      v.push_back({px[i], c, {0, 0.5f}});
      int steps = numCapVertices + 1;
      for (int k = 0; k <= steps; ++k) {
        float a = 3.14159265f * float(k) / float(steps);
        Vector2 dir = normal * std::cos(a) + out * std::sin(a);
        v.push_back({px[i] + dir * half[i], c, {0, 0}});
        if (k > 0) idx.insert(idx.end(), {center, center + k, center + k + 1});
      }
    }
  }
  ctx.renderer.DrawTriangles(nullptr, v, idx);
}

// A new field that changes the painting must be mixed in here too, or a kept picture would go on
// showing the old look.
bool LineRenderer::HashLook(LookHash& h) const {
  h.Mix(startWidth), h.Mix(endWidth);
  h.Mix(startColor), h.Mix(endColor);
  h.Mix(useWorldSpace);
  h.Mix(numCapVertices);
  h.Mix(int(positions_.size()));
  for (const Vector3& p : positions_) h.Mix(p);
  return true;
}

}  // namespace camins
