// The application's persistent data folder and the packaged resources shipped in assets/.
#pragma once

#include <optional>
#include <string>

namespace camins {

class Files {
 public:
  // The folder for the save file, with a trailing separator.
  static std::string PersistentDataPath();
  static bool Exists(const std::string& path);
  static std::optional<std::string> ReadAll(const std::string& path);
  static bool Delete(const std::string& path);
  static bool Rename(const std::string& from, const std::string& to);
  static std::string Combine(const std::string& folder, const std::string& name);
};

class Resources {
 public:
  // A packaged text resource by name, with or without its extension (.json, .txt).
  static std::optional<std::string> LoadText(const std::string& name);
  // The full path of a packaged file under assets/.
  static std::string AssetPath(const std::string& relative);
  // A packaged file by its path under assets/ ("resources/x/y.mp3"); none for a path that would
  // leave the folder (absolute, "..", a backslash or a scheme such as "file:").
  static std::optional<std::string> LoadAsset(const std::string& relative);
};

}  // namespace camins
