// A picture a teacher uploads: its bytes must be a PNG or a JPEG (whatever the file was called),
// its size is read from its header and an absurd one refused before anything is decoded, and it
// is scaled down to what the game ever draws. The result is PNG for a PNG, JPEG for a photo.
#pragma once

#include <string>

namespace camins::tool {

struct IntakePicture {
  std::string bytes;
  std::string extension;  // ".png" or ".jpg"
  int width = 0;
  int height = 0;
};

class PictureIntake {
 public:
  static constexpr std::size_t kMaxUploadBytes = 16 * 1024 * 1024;
  // A camera's photo fits; a header claiming more is refused undecoded.
  static constexpr int kMaxSide = 8192;
  static constexpr long long kMaxPixels = 25'000'000;
  // The game never draws a picture larger than about this.
  static constexpr int kLongestSide = 1024;

  // False with a Catalan `error` for the teacher.
  static bool Take(const std::string& upload, IntakePicture& picture, std::string& error);
};

}  // namespace camins::tool
