// A QR code as a small SVG picture (libqrencode), for the address a class's tablets open.
#pragma once

#include <optional>
#include <string>

namespace camins::tool {

class QrSvg {
 public:
  // Black squares on white with the standard quiet zone; nothing when the text cannot be encoded.
  static std::optional<std::string> Make(const std::string& text);
};

}  // namespace camins::tool
