/*
 * Reads and writes files below root_, resolving symbolic links before trusting a folder. Write
 * first has MakeFolder create and check the parent, then fills a temporary file, syncs it and
 * renames it over the target. Read checks the resolved path, then the opened file's type and size.
 * Nothing is kept between calls except the root, which has to be canonical for the comparison in
 * Inside to hold.
 */
#include "StudioDisk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "server/FileDescriptor.h"

namespace camins::tool {

namespace fs = std::filesystem;

bool StudioDisk::Inside(const fs::path& path) const {
  std::error_code ec;
  fs::path real = fs::canonical(path, ec);
  if (ec) return false;
  // Compares whole path parts, not characters, so with root /srv/www the path /srv/www2 is
  // outside.
  auto [r, _] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
  return r == root_.end();
}

bool StudioDisk::MakeFolder(const fs::path& folder) const {
  // Each existing step is checked before anything is made below it.
  fs::path step;
  for (const fs::path& part : folder) {
    step /= part;
    std::error_code ec;
    if (fs::exists(step, ec)) continue;
    if (!Inside(step.parent_path())) return false;
    // create_directory also returns false when the folder has appeared since the exists test, so
    // is_directory decides whether that matters.
    if (!fs::create_directory(step, ec) && !fs::is_directory(step, ec)) return false;
  }
  // Existing steps were skipped above unchecked, so a link leading out of root is caught here.
  return Inside(folder) && fs::is_directory(folder);
}

bool StudioDisk::Write(const fs::path& file, const std::string& bytes) const {
  if (!MakeFolder(file.parent_path())) return false;
  std::error_code ec;
  if (fs::is_symlink(file, ec)) return false;
  // The temporary file shares the target's folder because a rename is atomic only within one file
  // system.
  fs::path temporary = file.parent_path() / ("." + file.filename().string() + ".studio-tmp");
  {
    http::FileDescriptor fd(
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!fd.IsOpen()) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(fd.Get(), bytes.data() + done, bytes.size() - done);
      if (n <= 0) {
        fs::remove(temporary, ec);
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    // Synced before the rename, or a crash could leave the new name on incomplete data.
    if (fsync(fd.Get()) != 0) {
      fs::remove(temporary, ec);
      return false;
    }
  }
  if (std::rename(temporary.c_str(), file.c_str()) != 0) {
    fs::remove(temporary, ec);
    return false;
  }
  // Syncing the folder makes the rename itself durable; its result is not reported, as the new
  // file is already in place.
  http::FileDescriptor folder(open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.IsOpen()) fsync(folder.Get());
  return true;
}

bool StudioDisk::Read(const fs::path& file, std::size_t maxBytes, std::string& bytes) const {
  if (!Inside(file)) return false;
  http::FileDescriptor fd(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  struct stat info {};
  if (!fd.IsOpen() || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) > maxBytes)
    return false;
  bytes.assign(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = read(fd.Get(), bytes.data() + done, bytes.size() - done);
    // Zero means the file shrank after fstat, so the read fails rather than return padding.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace camins::tool
