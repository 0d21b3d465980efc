// A picture in the world: the sprite's rectangle at its pixels-per-unit size around its pivot,
// tinted by a colour, optionally mirrored.
#pragma once

#include "engine/drawing/Drawable.h"
#include "engine/drawing/Sprite.h"
#include "engine/math/Color.h"

namespace camins {

class SpriteRenderer : public Drawable {
 public:
  Sprite sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  // The sprite's rectangle in the object's own units.
  Rect LocalBounds() const;
  void Paint(const PaintContext& ctx) override;
  bool HashLook(LookHash& h) const override;
};

}  // namespace camins
