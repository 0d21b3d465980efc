// The running engine's folders: the persistent data folder and the packaged resources in assets/.
#pragma once

#include <optional>
#include <string>

namespace camins {

class Resources {
 public:
  // The folder for the save file, with a trailing separator.
  static std::string PersistentDataPath();
  // A packaged text resource by name, with or without its extension (.json, .txt).
  static std::optional<std::string> LoadText(const std::string& name);
  // The full path of a packaged file under assets/.
  static std::string AssetPath(const std::string& relative);
  // A packaged file by its path under assets/ ("resources/x/y.mp3"); none for a path that would
  // leave the folder (absolute, "..", a backslash or a scheme such as "file:").
  static std::optional<std::string> LoadAsset(const std::string& relative);
  // The address of a packaged file that is not in the assets folder but is served at the
  // engine's assetsUrl; empty when it is there, when there is no such address, or for a path
  // LoadAsset refuses.
  static std::string AssetAddress(const std::string& relative);
};

}  // namespace camins
