// A 64-bit FNV-1a hash of what a drawable paints, so that a picture of the still world can tell
// when one of its parts has changed.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/drawing/Affine.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace camins {

struct LookHash {
  std::uint64_t value = 1469598103934665603ull;

  void Mix(std::uint64_t v) { value = (value ^ v) * 1099511628211ull; }
  void Mix(int v) { Mix(std::uint64_t(std::int64_t(v))); }
  void Mix(bool v) { Mix(std::uint64_t(v)); }
  void Mix(const void* p) { Mix(std::uint64_t(reinterpret_cast<std::uintptr_t>(p))); }
  void Mix(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Mix(std::uint64_t(bits));
  }
  void Mix(Vector3 v) { Mix(v.x), Mix(v.y), Mix(v.z); }
  void Mix(Color c) { Mix(c.r), Mix(c.g), Mix(c.b), Mix(c.a); }
  void Mix(const Rect& r) { Mix(r.x), Mix(r.y), Mix(r.width), Mix(r.height); }
  void Mix(const Affine& a) { Mix(a.ax), Mix(a.ay), Mix(a.az), Mix(a.origin); }
};

}  // namespace camins
