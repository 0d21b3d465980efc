// The kind and size of a PNG or JPEG picture read from its first bytes, without decoding it, so
// that a downloaded picture too large to decode safely can be refused first.
#pragma once

#include <cstddef>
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

  // The start-of-scan markers of a JPEG picture, counted up to one past `stopAfter`. Each scan is
  // one more pass of the decoder over the whole picture; never fewer than the decoder finds.
  static std::size_t CountJpegScans(const std::string& bytes, std::size_t stopAfter);
};

}  // namespace camins
