/*
 * Lays a label out in layout units and draws it line by line at its size on the screen. Layout
 * compares a key of its inputs with the last one and rebuilds only on a difference, so a zoom asks
 * for other textures but keeps the line breaks. Paint places those lines downwards from the top of
 * the text block, in the rectangle's own y-up units, and moves single glyphs when a jitter is
 * active.
 */
#include "engine/text/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/NullRenderer.h"
#include "engine/text/TextJitter.h"
#include "engine/ui/RectTransform.h"

namespace camins {

FontEngine& ActiveFonts() {
  if (Graphics::HasCurrent()) return Graphics::Current().fonts();
  static NullFontEngine fixed;  // stateless: metrics only
  return fixed;
}

namespace {
int PixelSize(float size) {
  return std::clamp(int(std::lround(size)), 1, 1024);
}

// Horizontal and vertical place of an alignment: 0 left or bottom, 0.5 centre, 1 right or top.
Vector2 AlignmentOf(TextAnchor a) {
  // Relies on the enum's order, three columns to a row from the top: MiddleRight is 5, so x is 2 *
  // 0.5 = 1 and y is 1 - 1 * 0.5 = 0.5.
  int i = int(a);
  return {float(i % 3) * 0.5f, 1.f - float(i / 3) * 0.5f};
}
}  // namespace

Text::Key Text::CurrentKey() {
  Key k;
  k.text = text;
  k.px = PixelSize(fontSize);
  k.bold = bold;
  // Stays 0 without wrapping, so that resizing the rectangle then causes no new layout.
  k.wrapWidth = wrap ? rectTransform().rect().width : 0.f;
  k.lineSpacing = lineSpacing;
  k.fonts = &ActiveFonts();
  return k;
}

const TextLayout& Text::Layout() {
  Key k = CurrentKey();
  if (!laidOut_ || !(k == key_)) {
    // Build reads a wrap width of 0 as no wrapping, so a rectangle without width passes a tiny one
    // and still breaks its lines.
    layout_ = TextLayout::Build(ActiveFonts(), k.text, k.px, k.bold,
                                wrap ? std::max(k.wrapWidth, 1e-3f) : 0.f, k.lineSpacing);
    key_ = std::move(k);
    laidOut_ = true;
  }
  return layout_;
}

Rect Text::TextRect() {
  const TextLayout& layout = Layout();
  Rect r = rectTransform().rect();
  Vector2 align = AlignmentOf(alignment);
  return {r.xMin() + (r.width - layout.size.x) * align.x,
          r.yMin() + (r.height - layout.size.y) * align.y, layout.size.x, layout.size.y};
}

float Text::preferredWidth() {
  return TextLayout::Build(ActiveFonts(), text, PixelSize(fontSize), bold, 0, lineSpacing).size.x;
}

void Text::ForceMeshUpdate() {
  rectTransform().Sync();
  laidOut_ = false;
  Layout();
}

void Text::Paint(const PaintContext& ctx) {
  Color c = drawnColor();
  if (c.a <= 0 || text.empty()) return;
  const TextLayout& layout = Layout();
  Rect r = rectTransform().rect();
  float ppu = ctx.PixelsPerUnit(r.center());
  if (ppu <= 0) return;
  float want = fontSize * ppu;
  // Through a camera the size changes with every zoom step: raster in 10% steps.
  if (ctx.projector.perspective() && want > 1)
    want = std::pow(1.1f, std::round(std::log(want) / std::log(1.1f)));
  // In perspective a wanted size of 40 lies nearest to step 39, and 1.1 to the power 39 is about
  // 41.1, so 41 pixels are rasterised.
  int rasterPx = PixelSize(want);
  FontEngine& fonts = ctx.graphics.fonts();
  TextJitter* jitter = gameObject().GetComponent<TextJitter>();
  if (jitter && (!jitter->enabled() || jitter->strength == 0)) jitter = nullptr;

  Vector2 align = AlignmentOf(alignment);
  float lh = layout.lineHeight;
  // A block 40 high in a rectangle 100 high, centred, has its top at 40 + 60 * 0.5 = 70 above the
  // bottom.
  float blockTop = r.yMin() + layout.size.y + (r.height - layout.size.y) * align.y;
  // Counts on across the lines, so that a second line does not repeat the offsets of the first.
  std::size_t glyph = 0;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& line = layout.lines[i].text;
    TexturePtr tex = fonts.Line(rasterPx, bold, line);
    if (!tex) continue;
    float w = float(tex->width()) / ppu, h = float(tex->height()) / ppu;
    float x = r.xMin() + (r.width - w) * align.x;
    float top = blockTop - float(i) * lh - (lh - h) * 0.5f;
    if (!jitter) {
      Quad q;
      if (ctx.QuadOf({x, top - h, w, h}, q)) ctx.renderer.DrawQuad(tex.get(), q, {0, 0, 1, 1}, c);
      continue;
    }
    std::vector<float> edges = fonts.GlyphEdges(rasterPx, bold, line);
    float texW = float(tex->width());
    for (std::size_t k = 0; k + 1 < edges.size(); ++k, ++glyph) {
      Vector2 off = jitter->Offset(glyph);
      float x0 = x + edges[k] / ppu, x1 = x + edges[k + 1] / ppu;
      Quad q;
      if (x1 <= x0 || !ctx.QuadOf({x0 + off.x, top - h + off.y, x1 - x0, h}, q)) continue;
      ctx.renderer.DrawQuad(tex.get(), q, {edges[k] / texW, 0, (edges[k + 1] - edges[k]) / texW, 1},
                            c);
    }
  }
}

}  // namespace camins
