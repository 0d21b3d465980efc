/*
 * Draws a sprite as one quad placed by its pivot, and hashes what that drawing depends on.
 */
#include "engine/drawing/SpriteRenderer.h"

#include <utility>

namespace camins {

Rect SpriteRenderer::LocalBounds() const {
  if (!sprite) return {};
  float w = sprite.rect.width / sprite.pixelsPerUnit, h = sprite.rect.height / sprite.pixelsPerUnit;
  return {-sprite.pivot.x * w, -sprite.pivot.y * h, w, h};
}

void SpriteRenderer::Paint(const PaintContext& ctx) {
  if (!sprite || color.a <= 0) return;
  Quad q;
  if (!ctx.QuadOf(LocalBounds(), q)) return;
  // Swapping corners mirrors the picture while the area covered stays the same.
  if (flipX) {
    std::swap(q[0], q[1]);
    std::swap(q[2], q[3]);
  }
  if (flipY) {
    std::swap(q[0], q[3]);
    std::swap(q[1], q[2]);
  }
  ctx.renderer.DrawQuad(sprite.texture.get(), q, sprite.UV(), color);
}

// Must cover whatever Paint uses, or StillLayer would go on showing the old look.
bool SpriteRenderer::HashLook(LookHash& h) const {
  h.Mix(sprite.texture.get());
  h.Mix(sprite.rect);
  h.Mix(sprite.pivot.x), h.Mix(sprite.pivot.y), h.Mix(sprite.pixelsPerUnit);
  h.Mix(color);
  h.Mix(flipX), h.Mix(flipY);
  return true;
}

}  // namespace camins
