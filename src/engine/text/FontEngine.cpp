/*
 * Finds where code points start and measures the text before each one, so Width alone gives the
 * edges; "ab" yields 0, the width of "a", then that of "ab".
 */
#include "engine/text/FontEngine.h"

namespace camins {

std::vector<std::size_t> CodePointStarts(const std::string& s) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
  out.push_back(s.size());
  return out;
}

std::vector<float> FontEngine::GlyphEdges(int pixelSize, bool bold, const std::string& utf8) {
  std::vector<float> edges;
  for (std::size_t start : CodePointStarts(utf8))
    edges.push_back(start == 0 ? 0.f : Width(pixelSize, bold, utf8.substr(0, start)));
  return edges;
}

}  // namespace camins
