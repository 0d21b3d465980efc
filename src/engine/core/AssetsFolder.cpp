/*
 * Picks the assets folder by resolving the install-time relative path against the running
 * program's own folder, and falls back to the built-in path when that gives no existing directory.
 */
#include "engine/core/AssetsFolder.h"

#include <system_error>

namespace camins {

namespace {

#ifdef CAMINS_INSTALLED_ASSETS_DIR
constexpr const char kInstalled[] = CAMINS_INSTALLED_ASSETS_DIR;
#else
constexpr const char kInstalled[] = "";
#endif

}  // namespace

std::string AssetsFolder::Choose(const std::filesystem::path& program, const std::string& installed,
                                 const std::string& builtIn) {
  if (installed.empty() || program.empty()) return builtIn;
  std::error_code ec;
  // A program /opt/x/bin/game with "../share/game" gives /opt/x/share/game.
  std::filesystem::path folder = (program.parent_path() / installed).lexically_normal();
  if (std::filesystem::is_directory(folder, ec)) return folder.string();
  return builtIn;
}

std::string AssetsFolder::Default() {
  std::error_code ec;
  // Linux names the running program here; elsewhere (the web build) nothing is installed.
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An empty program path makes Choose return the built-in folder.
  if (ec) program.clear();
  return Choose(program, kInstalled, CAMINS_ASSETS_DIR);
}

}  // namespace camins
