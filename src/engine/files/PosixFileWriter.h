// FileWriter on POSIX file descriptors: the desktop, phones and the web build's file system all
// offer open, write, fsync and an atomic rename.
#pragma once

#include "engine/files/FileWriter.h"

namespace camins {

class PosixFileWriter : public FileWriter {
 public:
  PosixFileWriter() = default;
  ~PosixFileWriter() override;
  PosixFileWriter(const PosixFileWriter&) = delete;
  PosixFileWriter& operator=(const PosixFileWriter&) = delete;

  void Open(const std::string& path) override;
  void Write(const std::uint8_t* data, std::size_t size) override;
  void Sync() override;
  void Close() override;
  void Rename(const std::string& from, const std::string& to) override;
  void Abandon() noexcept override;
  void SyncFolderOf(const std::string& path) noexcept override;
  void Remove(const std::string& path) noexcept override;

 protected:
  // Writes to an already open descriptor from now on (tests: a device that fails its writes).
  void Adopt(int fd, const std::string& path);

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace camins
