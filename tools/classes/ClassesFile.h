// Where the classes are kept: a file of the server's own state, never under a folder it serves.
#pragma once

#include <filesystem>

namespace camins::tool {

class ClassesFile {
 public:
  // $XDG_STATE_HOME/camins/classes.sqlite, else ~/.local/state/camins/classes.sqlite.
  static std::filesystem::path Default();
  static bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder);
};

}  // namespace camins::tool
