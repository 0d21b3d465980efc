// Text metrics and rasterised lines from the drawing back end. Sizes are whole pixels of the em;
// lines come back as white text on clear pixels, tinted when drawn, and are kept between frames.
#pragma once

#include <string>
#include <vector>

#include "engine/drawing/Texture.h"

namespace camins {

class FontEngine {
 public:
  virtual ~FontEngine() = default;

  // Distance from one baseline to the next.
  virtual float LineHeight(int pixelSize, bool bold) = 0;
  // Advance width of one line of UTF-8 text.
  virtual float Width(int pixelSize, bool bold, const std::string& utf8) = 0;
  // The line drawn; empty for empty text or when the back end cannot draw it.
  virtual TexturePtr Line(int pixelSize, bool bold, const std::string& utf8) = 0;
  // The left edge of every glyph of the line and, last, the end of the line: effects that move
  // glyphs one by one cut the line's texture at these places.
  virtual std::vector<float> GlyphEdges(int pixelSize, bool bold, const std::string& utf8);
};

// Where each UTF-8 code point starts in the string (lead bytes), and the string's length last.
std::vector<std::size_t> CodePointStarts(const std::string& utf8);

}  // namespace camins
