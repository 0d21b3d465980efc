// Whole-file replacement that never leaves a half-written file behind: the new bytes go to a
// temporary file in the same folder, reach the disk, and then take the old file's place at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/FileWriter.h"

namespace camins {

class AtomicFile {
 public:
  // The temporary file that Replace writes next to `path`.
  static std::string TemporaryPathFor(const std::string& path);

  // On any failure the file at `path` is as it was, the temporary file is removed, and the
  // FileError is rethrown.
  static void Replace(FileWriter& writer, const std::string& path,
                      const std::vector<std::uint8_t>& bytes);

  // The whole file; FileError when it can't be read or is longer than `maxBytes`.
  static std::vector<std::uint8_t> ReadAll(const std::string& path, std::size_t maxBytes);
};

}  // namespace camins
