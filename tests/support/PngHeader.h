// As much of a PNG as a header reader needs: the signature and an IHDR chunk of the given size
// (8-bit RGBA), with no pixels.
#pragma once

#include <string>

namespace camins::test {

inline std::string Be32(unsigned v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

inline std::string PngHeader(unsigned w, unsigned h) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) +
         std::string("\x08\x06\0\0\0", 5);
}

}  // namespace camins::test
