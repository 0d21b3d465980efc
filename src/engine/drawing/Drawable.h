// The base of what is drawn in the world (sprites, line strips, particle effects): a sorting order
// (higher is drawn later, over lower) and a layer that cameras pick by their culling mask. Inside
// a widget overlay a drawable is drawn among the widgets, in hierarchy order.
#pragma once

#include "engine/core/Component.h"
#include "engine/drawing/LookHash.h"
#include "engine/drawing/PaintContext.h"

namespace camins {

class Drawable : public Component {
 public:
  int sortingOrder = 0;
  int layer = 0;
  // Set by what builds a world for the parts that seldom change (ground, decoration, paths): a
  // software back end keeps them drawn in one picture that moves with the view.
  bool still = false;

  // Mixes into `h` everything but its placement that its painting depends on; false when it
  // cannot tell, and so is never kept in a picture.
  virtual bool HashLook(LookHash& h) const {
    (void)h;
    return false;
  }

  // `ctx.world` is the object's local-to-world placement.
  virtual void Paint(const PaintContext& ctx) = 0;
};

}  // namespace camins
