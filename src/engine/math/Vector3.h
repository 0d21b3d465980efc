// A position, direction or scale in world units.
#pragma once

#include <cmath>

namespace camins {

// Plain value arithmetic on three floats, where the length-based helpers build on SqrMagnitude and
// the compound operators reuse the binary ones.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector3 Normalized() const {
    float m = Magnitude();
    // A length of 0.00001 or less gives the zero vector instead of dividing by almost nothing, so
    // the result is not always of unit length.
    return m > 1e-5f ? *this / m : Zero();
  }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    // The order matters: Right cross Up gives Forward, and swapping the two negates the result.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  // t is not clamped: 0 gives a, 1 gives b, and 2 goes as far again past b.
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // Moves towards the target by at most maxDelta without overshooting it.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.Magnitude();
    // The zero test matters for a negative maxDelta, where the division below would otherwise be
    // by zero.
    if (m <= maxDelta || m == 0) return target;
    // From the origin towards (3, 4, 0) with maxDelta 2, the distance is 5 and the result (1.2,
    // 1.6, 0).
    return current + d / m * maxDelta;
  }

  // Two positions are the same place when less than 0.00001 apart.
  constexpr bool operator==(Vector3 o) const {
    // Comparing squares needs no root, which keeps this constexpr. Equality does not chain: x
    // values 0, 0.000008 and 0.000016 match their neighbours, but the ends differ.
    return (*this - o).SqrMagnitude() < 9.99999944e-11f;
  }
  constexpr bool operator!=(Vector3 o) const { return !(*this == o); }
};

constexpr Vector3 operator*(float s, Vector3 v) {
  return v * s;
}

}  // namespace camins
