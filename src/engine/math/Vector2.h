// A screen position in pixels or an overlay position in layout units.
#pragma once

#include <cmath>

namespace camins {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }

  // Needs no square root, which is enough for comparing distances.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

  // Equal means closer than about 0.00001 units, so rounding errors do not count as a difference.
  // (0, 0) equals (0.000005, 0) but not (0.00002, 0). Two points that each equal a third may still
  // differ from each other, so this cannot serve as a key comparison.
  constexpr bool operator==(Vector2 o) const {
    return (*this - o).SqrMagnitude() < 9.99999944e-11f;
  }
  constexpr bool operator!=(Vector2 o) const { return !(*this == o); }
};

}  // namespace camins
