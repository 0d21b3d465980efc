/*
 * Draws a picture or plain colour as one quad, or as up to nine when sliced. Paint first gets the
 * covered rectangle from DrawRect, which shrinks it only for a simple picture that keeps its
 * aspect, then hands sliced ones to PaintSliced. There the borders are measured twice, in layout
 * units for the place and in texture fractions for the picture.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace camins {

Rect Image::DrawRect() {
  Rect r = rectTransform().rect();
  if (!preserveAspect || !sprite || type != ImageType::Simple || r.width <= 0 || r.height <= 0)
    return r;
  float pictureAspect = sprite.aspect();
  float rectAspect = r.width / r.height;
  Vector2 pivot = rectTransform().pivot();
  // A picture twice as wide as high in a 100 by 100 rectangle becomes 50 high, and a pivot of 0.5
  // leaves 25 below it.
  if (pictureAspect > rectAspect) {
    float h = r.width / pictureAspect;
    return {r.x, r.y + (r.height - h) * pivot.y, r.width, h};
  }
  float w = r.height * pictureAspect;
  return {r.x + (r.width - w) * pivot.x, r.y, w, r.height};
}

void Image::Paint(const PaintContext& ctx) {
  Color c = drawnColor();
  if (c.a <= 0) return;
  Rect r = DrawRect();
  if (r.width <= 0 || r.height <= 0) return;
  if (sprite && type == ImageType::Sliced) {
    PaintSliced(ctx, r, c);
    return;
  }
  Quad q;
  if (!ctx.QuadOf(r, q)) return;
  ctx.renderer.DrawQuad(sprite.texture.get(), q, sprite.UV(), c);
}

void Image::PaintSliced(const PaintContext& ctx, const Rect& r, Color c) {
  const Texture& tex = *sprite.texture;
  const SpriteBorder& b = sprite.border;
  // At 100 pixels per unit and a multiplier of 2 the unit is 2, so a 20 pixel border is drawn 10
  // wide. The lower limit keeps the divisions below from dividing by zero.
  float unit = std::max(1e-3f, sprite.pixelsPerUnit / 100.f * pixelsPerUnitMultiplier);
  float L = b.left / unit, R = b.right / unit, B = b.bottom / unit, T = b.top / unit;
  // Corners shrink together when the rectangle is smaller than the two borders.
  if (L + R > r.width) {
    float k = r.width / (L + R);
    L *= k;
    R *= k;
  }
  if (B + T > r.height) {
    float k = r.height / (B + T);
    B *= k;
    T *= k;
  }
  Rect uv = sprite.UV();
  float tw = float(tex.width()), th = float(tex.height());
  float xs[4] = {r.xMin(), r.xMin() + L, r.xMax() - R, r.xMax()};
  float ys[4] = {r.yMax(), r.yMax() - T, r.yMin() + B, r.yMin()};  // top to bottom
  // Uses the full borders even when the corners were shrunk, so a small rectangle shows whole
  // corners, only smaller.
  float us[4] = {uv.x, uv.x + b.left / tw, uv.xMax() - b.right / tw, uv.xMax()};
  float vs[4] = {uv.y, uv.y + b.top / th, uv.yMax() - b.bottom / th, uv.yMax()};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      Rect cell = Rect::MinMax({xs[col], ys[row + 1]}, {xs[col + 1], ys[row]});
      // Shrunk corners leave a middle without width or height, and a zero border leaves an empty
      // edge; neither is drawn.
      if (cell.width <= 0 || cell.height <= 0) continue;
      Quad q;
      if (!ctx.QuadOf(cell, q)) continue;
      Rect cellUv = Rect::MinMax({us[col], vs[row]}, {us[col + 1], vs[row + 1]});
      ctx.renderer.DrawQuad(&tex, q, cellUv, c);
    }
}

}  // namespace camins
