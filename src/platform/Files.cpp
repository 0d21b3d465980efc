/*
 * Wraps the file system for the rest of the program and loads text and other assets from the
 * assets folder. Disk errors come back as false or as an empty optional, not as exceptions. Both
 * loaders check the name first, then build the path with AssetPath, and read only what Exists
 * accepts.
 */
#include "platform/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Engine.h"

namespace camins {

namespace fs = std::filesystem;

std::string Files::PersistentDataPath() {
  std::string dir = Engine::Current().paths().dataDir;
  // The closing slash lets a file name be appended directly; an empty folder stays empty.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  // False for a folder too, and for a path that can't be examined.
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> Files::ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  // Only a read error on the input counts, so an empty file gives an empty string and not none.
  if (in.bad()) return std::nullopt;
  return out.str();
}

bool Files::Delete(const std::string& path) {
  std::error_code ec;
  // Also false when there was nothing to delete.
  return fs::remove(path, ec);
}

bool Files::Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

std::string Files::Combine(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string Resources::AssetPath(const std::string& relative) {
  return Files::Combine(Engine::Current().paths().assetsDir, relative);
}

std::optional<std::string> Resources::LoadAsset(const std::string& relative) {
  if (relative.empty() || relative.front() == '/' || relative.find("..") != std::string::npos ||
      relative.find('\\') != std::string::npos || relative.find(':') != std::string::npos)
    return std::nullopt;
  std::string path = AssetPath(relative);
  if (!Files::Exists(path)) return std::nullopt;
  return Files::ReadAll(path);
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
  // Resource names never leave the resources folder.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
    return std::nullopt;
  // The name as given comes first: "intro" tries "intro", "intro.json", then "intro.txt". The
  // first file that exists decides, even if reading it fails.
  for (const char* ext : {"", ".json", ".txt"}) {
    std::string path = AssetPath("resources/" + name + ext);
    if (Files::Exists(path)) return Files::ReadAll(path);
  }
  return std::nullopt;
}

}  // namespace camins
