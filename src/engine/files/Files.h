// Plain file operations on paths: what the save file and the packaged resources are read through.
#pragma once

#include <optional>
#include <string>

namespace camins {

class Files {
 public:
  static bool Exists(const std::string& path);
  static std::optional<std::string> ReadAll(const std::string& path);
  static bool Delete(const std::string& path);
  static bool Rename(const std::string& from, const std::string& to);
  static std::string Combine(const std::string& folder, const std::string& name);
};

}  // namespace camins
