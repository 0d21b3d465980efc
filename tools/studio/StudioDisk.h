// How the studio writes into the served folder: every file whole or not at all (a hidden temporary
// file that reaches the disk, then an atomic rename, so a tablet reading at that moment gets the
// old file or the new one), and only into folders that really lie under the served folder.
#pragma once

#include <filesystem>
#include <string>

namespace camins::tool {

class StudioDisk {
 public:
  explicit StudioDisk(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& Root() const { return root_; }

  // Makes the folder (under root) when missing; false when it is or would be elsewhere, a
  // symbolic link out included.
  bool MakeFolder(const std::filesystem::path& folder) const;
  // Writes the file whole; false (the old file untouched) on any failure.
  bool Write(const std::filesystem::path& file, const std::string& bytes) const;
  // The file's bytes when it is a file under root of at most `maxBytes`.
  bool Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes) const;

 private:
  bool Inside(const std::filesystem::path& path) const;
  std::filesystem::path root_;
};

}  // namespace camins::tool
