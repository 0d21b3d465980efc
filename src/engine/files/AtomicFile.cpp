// Write-to-temporary, flush, rename: the standard way to replace a file so that a flat battery
// or a killed process leaves either the old file or the new one, never a mix.
#include "engine/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "engine/files/FileError.h"

namespace camins {

namespace {
constexpr char kTemporaryMark[] = ".tmp-";
// Names already taken are tried again under another; past this many something else is wrong.
constexpr int kNameAttempts = 8;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

std::string AtomicFile::TemporaryPathFor(const std::string& path) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device device;
  std::uint64_t bits =
      (std::uint64_t{device()} << 32) ^ device() ^ static_cast<std::uint64_t>(::getpid()) << 16;
  std::string name = path + kTemporaryMark;
  for (int i = 0; i < 12; ++i, bits >>= 4) name += kDigits[bits & 15];
  return name;
}

std::vector<std::string> AtomicFile::TemporaryFilesOf(const std::string& path) {
  std::vector<std::string> found;
  const std::string prefix = NameOf(path) + kTemporaryMark;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(FolderOf(path), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0) found.push_back(it->path().string());
  }
  return found;
}

void AtomicFile::RemoveTemporaryFiles(const std::string& path) {
  for (const std::string& file : TemporaryFilesOf(path)) ::unlink(file.c_str());
}

void AtomicFile::Replace(FileWriter& writer, const std::string& path,
                         const std::vector<std::uint8_t>& bytes) {
  std::string temporary;
  try {
    for (int attempt = 1;; ++attempt) {
      temporary = TemporaryPathFor(path);
      try {
        writer.Open(temporary);
        break;
      } catch (const FileError& e) {
        if (e.code() != EEXIST || attempt == kNameAttempts) {
          temporary.clear();  // not ours: never removed
          throw;
        }
      }
    }
    writer.Write(bytes.data(), bytes.size());
    writer.Sync();
    writer.Close();
    writer.Rename(temporary, path);
  } catch (...) {
    writer.Abandon();
    if (!temporary.empty()) writer.Remove(temporary);
    throw;
  }
  // The rename itself reaches the disk with the folder's entry.
  writer.SyncFolderOf(path);
}

std::vector<std::uint8_t> AtomicFile::ReadAll(const std::string& path, std::size_t maxBytes) {
  // Non-blocking, so that a FIFO in the file's place cannot hold the game at its open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw FileError::FromErrno("open", path, errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw FileError::FromErrno("read", path, errno);
  if (!S_ISREG(info.st_mode)) throw FileError("cannot read " + path + ": not a regular file");
  if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    throw FileError("cannot read " + path + ": " + std::to_string(info.st_size) +
                    " bytes is more than the " + std::to_string(maxBytes) + " allowed");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileError::FromErrno("read", path, errno);
    if (n == 0) throw FileError("cannot read " + path + ": the read stopped early");
    got += static_cast<std::size_t>(n);
  }
  return bytes;
}

}  // namespace camins
