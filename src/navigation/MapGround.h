// The painted land of a map: one flat rectangle of the ground plane in a single colour. An
// untextured fill is the cheapest way to cover most of the screen on the software back end.
#pragma once

#include "engine/drawing/Drawable.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace camins {

class MapGround : public Drawable {
 public:
  Vector2 min, max;  // world units in the map plane, z 0
  Color color = Color::White();

  void Paint(const PaintContext& ctx) override;
  bool HashLook(LookHash& h) const override;
};

}  // namespace camins
