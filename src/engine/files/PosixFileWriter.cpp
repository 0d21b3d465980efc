// The file system side of FileWriter. Files are created private to the user and exclusively: a
// name already taken, by a link, a FIFO or anything else, is refused rather than opened.
#include "engine/files/PosixFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/files/FileError.h"

namespace camins {

// Closes what a caller left open; an error from that close is lost, so code that needs to know
// calls Close itself.
PosixFileWriter::~PosixFileWriter() {
  Abandon();
}

void PosixFileWriter::Open(const std::string& path) {
  Abandon();
  // O_EXCL makes a taken name fail with EEXIST, the code AtomicFile::Replace looks for before
  // trying another name.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) throw FileError::FromErrno("open", path, errno);
  path_ = path;
}

void PosixFileWriter::Adopt(int fd, const std::string& path) {
  Abandon();
  fd_ = fd;
  path_ = path;
}

void PosixFileWriter::Write(const std::uint8_t* data, std::size_t size) {
  if (fd_ < 0) throw FileError("cannot write: no file is open");
  // write may take fewer bytes than asked: if 4096 of 10000 go out, data moves on by 4096 and the
  // loop runs again for 5904. A call interrupted by a signal is repeated unchanged.
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError::FromErrno("write", path_, errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void PosixFileWriter::Sync() {
  if (fd_ < 0) throw FileError("cannot flush: no file is open");
  if (::fsync(fd_) != 0) throw FileError::FromErrno("flush", path_, errno);
}

void PosixFileWriter::Close() {
  if (fd_ < 0) return;
  // The member is cleared before the close, so that Abandon after a failed close doesn't close the
  // same number again, which may belong to another file by then.
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw FileError::FromErrno("close", path_, errno);
}

void PosixFileWriter::Rename(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) throw FileError::FromErrno("replace", to, errno);
}

void PosixFileWriter::Abandon() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void PosixFileWriter::SyncFolderOf(const std::string& path) noexcept {
  const std::size_t slash = path.find_last_of('/');
  // The slash is kept so that "/save" gives "/" and not an empty name; a bare name gives the
  // current folder.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // By now the rename has been done, so a folder that can't be opened or flushed is passed over in
  // silence.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void PosixFileWriter::Remove(const std::string& path) noexcept {
  std::remove(path.c_str());
}

}  // namespace camins
