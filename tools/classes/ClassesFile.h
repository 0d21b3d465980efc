// Where the classes are kept: a file of the server's own state, never under a folder it serves.
#pragma once

#include <filesystem>

namespace camins::tool {

class ClassesFile {
 public:
  // classes.sqlite beside the teacher's key: a folder of the teacher's own, already refused when
  // it lies under a served one.
  static std::filesystem::path Default(const std::filesystem::path& keyFile);
  static bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder);
};

}  // namespace camins::tool
