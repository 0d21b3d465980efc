/*
 * Answers point and extent queries on a polygon. Each query transforms the outline afresh through
 * WorldPoints(), so moving the object or editing the points takes effect at once, at the price of
 * a new vector per call.
 */
#include "engine/physics/Area2D.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace camins {

namespace {

// Projects p onto the line and clamps to the ends: for a = (0, 0), b = (4, 0), p = (6, 3), t is 24
// / 16 = 1.5, clamped to 1, which gives b.
Vector2 ClosestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len2 = ab.SqrMagnitude();
  // Two outline points in the same place would otherwise divide by zero.
  if (len2 == 0) return a;
  float t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.f, 1.f);
  return a + ab * t;
}

}  // namespace

void Area2D::SetBox(Vector2 c, Vector2 size) {
  Vector2 h = size * 0.5f;
  points = {{c.x - h.x, c.y - h.y},
            {c.x + h.x, c.y - h.y},
            {c.x + h.x, c.y + h.y},
            {c.x - h.x, c.y + h.y}};
}

std::vector<Vector2> Area2D::WorldPoints() const {
  std::vector<Vector2> out;
  out.reserve(points.size());
  for (Vector2 p : points) {
    Vector3 w = transform().TransformPoint({p.x, p.y, 0});
    out.push_back({w.x, w.y});
  }
  return out;
}

Bounds Area2D::bounds() const {
  float z = transform().position().z;
  std::vector<Vector2> world = WorldPoints();
  if (world.empty()) return Bounds(transform().position(), Vector3::Zero());
  Bounds b({world[0].x, world[0].y, z}, Vector3::Zero());
  for (Vector2 p : world) b.Encapsulate({p.x, p.y, z});
  return b;
}

bool Area2D::OverlapPoint(Vector2 p) const {
  std::vector<Vector2> w = WorldPoints();
  if (w.size() < 3) return false;
  bool inside = false;
  // j trails i by one and starts at the last point, so the closing edge is covered too.
  for (std::size_t i = 0, j = w.size() - 1; i < w.size(); j = i++) {
    // Edges are tested on their own, because the crossing count alone takes in some boundary
    // points and leaves out others.
    if (ClosestOnSegment(p, w[j], w[i]) == p) return true;
    // Even-odd rule: count the edges that a ray towards +x crosses.
    if ((w[i].y > p.y) != (w[j].y > p.y) &&
        p.x < (w[j].x - w[i].x) * (p.y - w[i].y) / (w[j].y - w[i].y) + w[i].x)
      inside = !inside;
  }
  return inside;
}

Vector2 Area2D::ClosestPoint(Vector2 p) const {
  if (OverlapPoint(p)) return p;
  std::vector<Vector2> w = WorldPoints();
  if (w.empty()) {
    Vector3 o = transform().position();
    return {o.x, o.y};
  }
  Vector2 best = w[0];
  for (std::size_t i = 0, j = w.size() - 1; i < w.size(); j = i++) {
    Vector2 c = ClosestOnSegment(p, w[j], w[i]);
    if ((c - p).SqrMagnitude() < (best - p).SqrMagnitude()) best = c;
  }
  return best;
}

}  // namespace camins
