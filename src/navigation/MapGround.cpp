// Drawn in world units whatever its object's placement, like the land it stands for.
#include "navigation/MapGround.h"

namespace camins {

void MapGround::Paint(const PaintContext& ctx) {
  Quad q;
  if (!ctx.projector.ToPixels({min.x, max.y, 0}, q[0]) ||
      !ctx.projector.ToPixels({max.x, max.y, 0}, q[1]) ||
      !ctx.projector.ToPixels({max.x, min.y, 0}, q[2]) ||
      !ctx.projector.ToPixels({min.x, min.y, 0}, q[3]))
    return;
  ctx.renderer.DrawQuad(nullptr, q, Rect{0, 0, 1, 1}, color);
}

bool MapGround::HashLook(LookHash& h) const {
  h.Mix(min.x), h.Mix(min.y), h.Mix(max.x), h.Mix(max.y);
  h.Mix(color);
  return true;
}

}  // namespace camins
