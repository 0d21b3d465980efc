// Where the game's assets are when no option names them. An installed program finds them in the
// shared data folder at the same place relative to itself as at install time, so a package
// unpacked anywhere still works; a program run from the build tree uses the folder it was built
// with.
#pragma once

#include <filesystem>
#include <string>

namespace camins {

class AssetsFolder {
 public:
  // The folder for this process: the installed one beside the running program when it exists,
  // else the built-in one.
  static std::string Default();
  // The same choice for a program at `program`, `installed` relative to its folder.
  static std::string Choose(const std::filesystem::path& program, const std::string& installed,
                            const std::string& builtIn);
};

}  // namespace camins
