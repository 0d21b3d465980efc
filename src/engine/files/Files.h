// Plain file operations on paths: what the save file and the packaged resources are read through.
#pragma once

#include <optional>
#include <string>

namespace camins {

class Files {
 public:
  // A regular file, links followed.
  static bool Exists(const std::string& path);
  // Anything under that name: a file, a folder, a FIFO, a link even if it leads nowhere.
  static bool IsPresent(const std::string& path);
  static std::optional<std::string> ReadAll(const std::string& path);
  static bool Delete(const std::string& path);
  static bool Rename(const std::string& from, const std::string& to);
  static std::string Combine(const std::string& folder, const std::string& name);
};

}  // namespace camins
