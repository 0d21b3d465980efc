/*
 * Encodes text with libqrencode and draws each dark module as a one-unit square in a single SVG
 * path.
 */
#include "QrSvg.h"

#include <qrencode.h>

namespace camins::tool {

std::optional<std::string> QrSvg::Make(const std::string& text) {
  // Version 0 lets the library pick the smallest fitting size; the last 1 keeps letter case.
  QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  if (!code) return std::nullopt;
  constexpr int kQuiet = 4;
  const int side = code->width + 2 * kQuiet;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                    std::to_string(side) + " " + std::to_string(side) +
                    "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" "
                    "fill=\"#fff\"/><path fill=\"#000\" d=\"";
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // Only the lowest bit of a data byte tells dark from light.
      if (code->data[y * code->width + x] & 1) {
        svg += "M" + std::to_string(x + kQuiet) + " " + std::to_string(y + kQuiet) + "h1v1h-1z";
      }
    }
  }
  svg += "\"/></svg>\n";
  QRcode_free(code);
  return svg;
}

}  // namespace camins::tool
