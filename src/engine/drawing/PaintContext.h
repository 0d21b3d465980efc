// What a drawable or a widget needs to draw itself in one pass: the back end, the pass's
// projection and the element's local-to-world placement.
#pragma once

#include <cmath>

#include "engine/cameras/Projector.h"
#include "engine/drawing/Affine.h"
#include "engine/drawing/Renderer.h"
#include "engine/math/Rect.h"

namespace camins {

class Graphics;

struct PaintContext {
  Renderer& renderer;
  const Projector& projector;
  Graphics& graphics;
  Affine world;

  // Output pixels of a point in the element's own units; false when it is behind the camera.
  bool Pixel(Vector3 local, Vector2& out) const {
    return projector.ToPixels(world.Point(local), out);
  }
  // A rectangle of the element's plane on the screen; false when any corner is behind the camera.
  bool QuadOf(const Rect& r, Quad& q) const {
    return Pixel({r.xMin(), r.yMax(), 0}, q[0]) && Pixel({r.xMax(), r.yMax(), 0}, q[1]) &&
           Pixel({r.xMax(), r.yMin(), 0}, q[2]) && Pixel({r.xMin(), r.yMin(), 0}, q[3]);
  }
  // Pixels covered by one unit of the element's height at a point of it.
  float PixelsPerUnit(Vector2 at = {}) const {
    Vector2 a, b;
    if (!Pixel({at.x, at.y, 0}, a) || !Pixel({at.x, at.y + 1, 0}, b)) return 0;
    return std::sqrt((b - a).SqrMagnitude());
  }
};

}  // namespace camins
