// Lines of a text label: its paragraphs broken at spaces (or inside a word too long for a line)
// so that no line is wider than the wrap width, and the size the lines take.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/text/FontEngine.h"

namespace camins {

struct TextLine {
  std::string text;
  float width = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  float lineHeight = 0;  // baseline to baseline, line spacing included
  Vector2 size;          // widest line × all lines; zero for an empty text

  // `wrapWidth` 0 or less keeps each paragraph on one line.
  static TextLayout Build(FontEngine& fonts, const std::string& text, int pixelSize, bool bold,
                          float wrapWidth, float lineSpacing);
};

}  // namespace camins
