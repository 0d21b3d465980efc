#include "ClassesFile.h"

#include <algorithm>
#include <cstdlib>

namespace camins::tool {

namespace fs = std::filesystem;

fs::path ClassesFile::Default() {
  const char* state = std::getenv("XDG_STATE_HOME");
  fs::path base;
  if (state && state[0] == '/') {
    base = state;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && home[0] ? home : ".") / ".local" / "state";
  }
  return base / "camins" / "classes.sqlite";
}

bool ClassesFile::Inside(const fs::path& file, const fs::path& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  fs::path a = fs::weakly_canonical(file, ec);
  fs::path b = fs::weakly_canonical(folder, ec);
  auto [f, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return f == b.end();
}

}  // namespace camins::tool
