/*
 * Makes the folder with mkdtemp, which fills in the X's in place; if that fails the path stays
 * empty and nothing is removed.
 */
#include "ScratchFolder.h"

#include <stdlib.h>

namespace camins::tool {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view prefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

}  // namespace camins::tool
