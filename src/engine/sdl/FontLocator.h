// Finds the game's font file on this machine without a fixed path: a copy shipped in assets/
// first, then fontconfig's best match for the family, then the Debian font package's place
// under the XDG data folders.
#pragma once

#include <string>

namespace camins::sdl {

class FontLocator {
 public:
  struct Files {
    std::string regular, bold;  // empty when no file of the family is found
  };
  static Files Find(const std::string& family, const std::string& assetsDir);
};

}  // namespace camins::sdl
