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
  // A fresh name for a temporary file next to `path`, different at every call: the file is made
  // under a name nothing could have been planted at (a FIFO, a hard link), and created exclusively.
  static std::string TemporaryPathFor(const std::string& path);
  // The temporary files of `path` left in its folder by saves that never finished.
  static std::vector<std::string> TemporaryFilesOf(const std::string& path);
  // Removes them (their names only: a link's target is not touched).
  static void RemoveTemporaryFiles(const std::string& path);

  // On any failure the file at `path` is as it was, the temporary file is removed, and the
  // FileError is rethrown.
  static void Replace(FileWriter& writer, const std::string& path,
                      const std::vector<std::uint8_t>& bytes);

  // The whole of a regular file; FileError when it can't be read, is not a regular file (a
  // folder, a FIFO, a device: never opened in a way that could block) or is longer than
  // `maxBytes`.
  static std::vector<std::uint8_t> ReadAll(const std::string& path, std::size_t maxBytes);
};

}  // namespace camins
