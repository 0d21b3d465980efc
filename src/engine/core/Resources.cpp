/*
 * Turns names into paths under the current engine's folders and reads the files found there.
 * LoadAsset and AssetAddress apply the same path check and complement each other: the first gives
 * the contents of a file on disk, the second an address for one that is not there.
 */
#include "engine/core/Resources.h"

#include "engine/core/Engine.h"
#include "engine/files/Files.h"

namespace camins {

std::string Resources::PersistentDataPath() {
  std::string dir = Engine::Current().paths().dataDir;
  // An empty setting stays empty; adding the separator to it would give "/", the root of the file
  // system.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

std::string Resources::AssetPath(const std::string& relative) {
  return Files::Combine(Engine::Current().paths().assetsDir, relative);
}

namespace {
// A path that stays inside the assets folder (and, as an address, under assetsUrl).
bool IsInsideAssets(const std::string& relative) {
  // The test is on the text alone, so "a..b.png" is refused too. "?" and "#" would end the path
  // part of an address: "a.png?x" would ask for "a.png".
  return !relative.empty() && relative.front() != '/' && relative.find("..") == std::string::npos &&
         relative.find('\\') == std::string::npos && relative.find(':') == std::string::npos &&
         relative.find_first_of("?#") == std::string::npos;
}
}  // namespace

std::optional<std::string> Resources::LoadAsset(const std::string& relative) {
  if (!IsInsideAssets(relative)) return std::nullopt;
  std::string path = AssetPath(relative);
  if (!Files::Exists(path)) return std::nullopt;
  return Files::ReadAll(path);
}

std::string Resources::AssetAddress(const std::string& relative) {
  std::string base = Engine::Current().paths().assetsUrl;
  if (base.empty() || !IsInsideAssets(relative) || Files::Exists(AssetPath(relative))) return "";
  if (base.back() != '/') base += '/';
  return base + relative;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
  // Resource names never leave the resources folder.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
    return std::nullopt;
  // The name as given comes first: "intro" tries "intro", then "intro.json", then "intro.txt", and
  // the first that exists is read.
  for (const char* ext : {"", ".json", ".txt"}) {
    std::string path = AssetPath("resources/" + name + ext);
    if (Files::Exists(path)) return Files::ReadAll(path);
  }
  return std::nullopt;
}

}  // namespace camins
