/*
 * Builds sprites and converts their lower-left pixel rectangles to top-down texture fractions.
 */
#include "engine/drawing/Sprite.h"

namespace camins {

Sprite Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
  Sprite s;
  s.texture = std::move(texture);
  s.rect = rect;
  s.pivot = pivot;
  // SpriteRenderer divides by this, so it must be positive.
  s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

Sprite Sprite::Whole(TexturePtr texture, Vector2 pivot, float pixelsPerUnit) {
  Rect r;
  if (texture) r = Rect(0, 0, float(texture->width()), float(texture->height()));
  return Create(std::move(texture), r, pivot, pixelsPerUnit);
}

Rect Sprite::UV() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
  float w = float(texture->width()), h = float(texture->height());
  // The top edge becomes v: in a texture 100 high, y 0 with height 25 starts at 0.75.
  return {rect.x / w, 1.f - (rect.y + rect.height) / h, rect.width / w, rect.height / h};
}

}  // namespace camins
