/*
 * Derives the database's path from the key file's and tells whether one path lies under another.
 */
#include "ClassesFile.h"

#include <algorithm>

namespace camins::tool {

namespace fs = std::filesystem;

fs::path ClassesFile::Default(const fs::path& keyFile) {
  return keyFile.parent_path() / "classes.sqlite";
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
