/*
 * Fills lines greedily: Build splits the text at newlines, Paragraph adds words while they fit,
 * and CutLongWord divides a word that is too wide. Finished lines go straight into the layout
 * through a reference, so its size is worked out after the last paragraph.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

namespace camins {

namespace {

struct Breaker {
  FontEngine& fonts;
  int px;
  bool bold;
  float wrap;
  std::vector<TextLine>& out;

  float W(const std::string& s) { return fonts.Width(px, bold, s); }
  void Push(const std::string& s) { out.push_back({s, W(s)}); }

  // A word wider than a line goes on lines of its own, cut between code points.
  std::string CutLongWord(const std::string& word) {
    auto starts = CodePointStarts(word);
    std::size_t from = 0;
    for (std::size_t k = 1; k < starts.size(); ++k) {
      std::string piece = word.substr(from, starts[k] - from);
      // The piece has just become too wide, so the cut falls before its last code point. A single
      // code point wider than the line is kept whole, so no empty piece is pushed.
      if (W(piece) > wrap && starts[k - 1] > from) {
        Push(word.substr(from, starts[k - 1] - from));
        from = starts[k - 1];
      }
    }
    return word.substr(from);
  }

  void Paragraph(const std::string& p) {
    if (wrap <= 0 || W(p) <= wrap) {
      Push(p);
      return;
    }
    std::string line;
    std::size_t at = 0;
    while (at <= p.size()) {
      std::size_t space = p.find(' ', at);
      std::string word = p.substr(at, space == std::string::npos ? std::string::npos : space - at);
      // One past the end stops the loop, while a trailing space leaves room for a last, empty
      // word.
      at = space == std::string::npos ? p.size() + 1 : space + 1;
      std::string candidate = line.empty() ? word : line + " " + word;
      if (W(candidate) <= wrap) {
        line = candidate;
        continue;
      }
      // With room for five equal letters, "aa bb cc" pushes "aa bb" here and goes on with "cc".
      if (!line.empty()) Push(line);
      line = W(word) > wrap ? CutLongWord(word) : word;
    }
    Push(line);
  }
};

}  // namespace

TextLayout TextLayout::Build(FontEngine& fonts, const std::string& text, int pixelSize, bool bold,
                             float wrapWidth, float lineSpacing) {
  TextLayout layout;
  layout.lineHeight = fonts.LineHeight(pixelSize, bold) * lineSpacing;
  if (text.empty()) return layout;
  Breaker breaker{fonts, pixelSize, bold, wrapWidth, layout.lines};
  std::size_t at = 0;
  for (;;) {
    std::size_t nl = text.find('\n', at);
    breaker.Paragraph(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  float widest = 0;
  for (const TextLine& l : layout.lines) widest = std::max(widest, l.width);
  layout.size = {widest, layout.lineHeight * float(layout.lines.size())};
  return layout;
}

}  // namespace camins
