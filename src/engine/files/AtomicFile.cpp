// Write-to-temporary, flush, rename: the standard way to replace a file so that a flat battery
// or a killed process leaves either the old file or the new one, never a mix.
#include "engine/files/AtomicFile.h"

#include <cerrno>
#include <fstream>

#include "engine/files/FileError.h"

namespace camins {

std::string AtomicFile::TemporaryPathFor(const std::string& path) {
  return path + ".tmp";
}

void AtomicFile::Replace(FileWriter& writer, const std::string& path,
                         const std::vector<std::uint8_t>& bytes) {
  const std::string temporary = TemporaryPathFor(path);
  try {
    writer.Open(temporary);
    writer.Write(bytes.data(), bytes.size());
    writer.Sync();
    writer.Close();
    writer.Rename(temporary, path);
  } catch (...) {
    writer.Abandon();
    writer.Remove(temporary);
    throw;
  }
  // The rename itself reaches the disk with the folder's entry.
  writer.SyncFolderOf(path);
}

std::vector<std::uint8_t> AtomicFile::ReadAll(const std::string& path, std::size_t maxBytes) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError::FromErrno("open", path, errno ? errno : ENOENT);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) throw FileError("cannot read " + path + ": its size is unknown");
  if (static_cast<std::uint64_t>(size) > maxBytes) {
    throw FileError("cannot read " + path + ": " + std::to_string(size) +
                    " bytes is more than the " + std::to_string(maxBytes) + " allowed");
  }
  in.seekg(0, std::ios::beg);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
    throw FileError("cannot read " + path + ": the read stopped early");
  return bytes;
}

}  // namespace camins
