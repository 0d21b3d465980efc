/*
 * Builds rotations from an axis or from Euler angles, combines them, turns vectors and reads the
 * angles back. The formulas take quaternions to be of unit length and do not renormalise their
 * results.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace camins {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979f;

// std::fmod keeps the sign, so -90 becomes 270. A tiny negative angle can round up to exactly 360
// when 360 is added, hence the last check.
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0) r += 360.f;
  return r >= 360.f ? 0.f : r;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  float h = degrees * kDegToRad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// In a product the right-hand factor acts first, so multiplying in the order y, x, z applies z
// first.
Quaternion Quaternion::Euler(Vector3 d) {
  // A turn of no degrees is no turn: most objects have none, and every world position asks.
  Quaternion q;
  if (d.y != 0) q = AngleAxis(d.y, Vector3::Up());
  if (d.x != 0) q = q * AngleAxis(d.x, Vector3::Right());
  if (d.z != 0) q = q * AngleAxis(d.z, Vector3::Forward());
  return q;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Equals q * v * inverse(q) for a unit quaternion, at the cost of two cross products.
Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 u{x, y, z};
  Vector3 t = Vector3::Cross(u, v) * 2.f;
  return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  float sinX = 2.f * (w * x - y * z);
  // Rounding can push the value just past 1, where std::asin returns NaN.
  sinX = std::clamp(sinX, -1.f, 1.f);
  float ex = std::asin(sinX);
  float ey, ez;
  if (std::fabs(sinX) < 0.9999f) {
    ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
    ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
  } else {
    // With x near ±90 degrees, y and z turn about the same axis and cannot be told apart, so the
    // whole turn is given to y.
    ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
    ez = 0;
  }
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

}  // namespace camins
