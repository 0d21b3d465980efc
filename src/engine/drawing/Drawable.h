// The base of what is drawn in the world (sprites, line strips, particle effects): a sorting order
// (higher is drawn later, over lower) and a layer that cameras pick by their culling mask. Inside
// a widget overlay a drawable is drawn among the widgets, in hierarchy order.
#pragma once

#include "engine/core/Component.h"
#include "engine/drawing/PaintContext.h"

namespace camins {

class Drawable : public Component {
 public:
  int sortingOrder = 0;
  int layer = 0;

  // `ctx.world` is the object's local-to-world placement.
  virtual void Paint(const PaintContext& ctx) = 0;
};

}  // namespace camins
