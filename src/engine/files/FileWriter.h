// The steps of writing one file, as an interface: the real one works on the file system, and a
// test can make any step fail to prove that a half-done write loses nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace camins {

class FileWriter {
 public:
  virtual ~FileWriter() = default;

  // Each throws FileError. One file is open at a time.
  virtual void Open(const std::string& path) = 0;  // create; fails if the name is taken
  virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
  virtual void Sync() = 0;  // the written bytes reach the disk
  virtual void Close() = 0;
  virtual void Rename(const std::string& from, const std::string& to) = 0;

  // Clean-up steps, which never throw.
  virtual void Abandon() noexcept = 0;  // close without reporting, after a failure
  virtual void SyncFolderOf(const std::string& path) noexcept = 0;
  virtual void Remove(const std::string& path) noexcept = 0;
};

}  // namespace camins
