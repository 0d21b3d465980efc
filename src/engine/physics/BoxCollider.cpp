/*
 * Places the box in the world through its object's transform and tests rays against it. Corners go
 * out to world space, while a ray is brought into the box's own space, where the sides line up
 * with the axes even if the object is turned.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace camins {

std::array<Vector3, 8> BoxCollider::WorldCorners() const {
  std::array<Vector3, 8> out;
  Vector3 h = size * 0.5f;
  // Each bit of i picks the side on one axis: i = 5 is +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    Vector3 local{center.x + (i & 1 ? h.x : -h.x), center.y + (i & 2 ? h.y : -h.y),
                  center.z + (i & 4 ? h.z : -h.z)};
    out[static_cast<std::size_t>(i)] = transform().TransformPoint(local);
  }
  return out;
}

Bounds BoxCollider::bounds() const {
  auto corners = WorldCorners();
  Bounds b(corners[0], Vector3::Zero());
  for (Vector3 c : corners) b.Encapsulate(c);
  return b;
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  // In the box's own space the ray stays a line with the same parameter, so the distance found
  // there is the world distance along the unit direction.
  Vector3 o = transform().InverseTransformPoint(ray.origin);
  // Left unnormalised on purpose: at scale 2 the unit direction is 0.5 long here, and that keeps
  // distances in world units.
  Vector3 d = transform().InverseTransformPoint(ray.origin + ray.direction) - o;
  Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
  const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to this pair of faces never crosses them; it misses unless it already runs
    // between them.
    if (std::fabs(ds[a]) < 1e-12f) {
      if (os[a] < los[a] || os[a] > his[a]) return false;
      continue;
    }
    float t1 = (los[a] - os[a]) / ds[a], t2 = (his[a] - os[a]) / ds[a];
    // A ray going towards the negative side meets the high face first.
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  // A negative entry means the box lies behind the origin or around it; both count as a miss and
  // leave hit untouched.
  if (enter < 0 || enter > maxDistance) return false;
  hit.collider = this;
  hit.distance = enter;
  hit.point = ray.GetPoint(enter);
  return true;
}

}  // namespace camins
