// The kind and size of a PNG or JPEG picture read from its first bytes, without decoding it, so
// that a downloaded picture too large to decode safely can be refused first.
#pragma once

#include <optional>
#include <string>

namespace camins {

enum class PictureFormat { Png, Jpeg };

struct ImageHeader {
  PictureFormat format;
  int width;
  int height;

  // Nothing when the bytes are not a PNG or JPEG picture whose size can be read.
  static std::optional<ImageHeader> Read(const std::string& bytes);
};

}  // namespace camins
