// How a camera held its photo: the EXIF orientation tag of a JPEG (1 to 8), which decoders ignore,
// so that a tablet's portrait photo is turned upright before it is stored.
#pragma once

#include <string>

namespace camins::tool {

class ExifOrientation {
 public:
  // 1 (as stored) when the bytes say nothing else or cannot be read.
  static int Read(const std::string& jpeg);
};

}  // namespace camins::tool
