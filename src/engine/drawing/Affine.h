// A local-to-world placement as a 3×4 matrix, so that a drawing pass walks the hierarchy once
// instead of asking every transform for its chain of parents at every corner.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace camins {

struct Affine {
  Vector3 ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1};  // images of the unit axes
  Vector3 origin;

  static Affine Identity() { return {}; }
  // The object's own placement in its parent: translation · rotation · scale.
  static Affine Local(const Transform& t) {
    Quaternion q = t.localRotation();
    Vector3 s = t.localScale();
    Affine a;
    a.ax = q * Vector3(s.x, 0, 0);
    a.ay = q * Vector3(0, s.y, 0);
    a.az = q * Vector3(0, 0, s.z);
    a.origin = t.localPosition();
    return a;
  }
  // The whole chain of parents, for callers outside a drawing pass.
  static Affine World(const Transform& t) {
    Affine local = Local(t);
    Transform* p = t.parent();
    return p ? World(*p) * local : local;
  }

  Vector3 Point(Vector3 p) const { return origin + ax * p.x + ay * p.y + az * p.z; }
  Vector3 Direction(Vector3 d) const { return ax * d.x + ay * d.y + az * d.z; }
  Affine operator*(const Affine& o) const {
    Affine r;
    r.ax = Direction(o.ax);
    r.ay = Direction(o.ay);
    r.az = Direction(o.az);
    r.origin = Point(o.origin);
    return r;
  }
};

}  // namespace camins
