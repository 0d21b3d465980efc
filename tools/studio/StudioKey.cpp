/*
 * Finds, makes and compares the key. LoadOrCreate refuses a file under the served folder before
 * touching the disk, then tries to open it; only a missing file leads to a new key, while any
 * other trouble is an error, so an unusable key is not silently replaced. An existing file has its
 * type and mode checked through the open descriptor before its text is read, so the checks and the
 * read concern the same file. Both ways end in the private constructor, so a StudioKey made here
 * holds kLength hex digits.
 */
#include "StudioKey.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "RandomHex.h"
#include "server/FileDescriptor.h"

namespace camins::tool {

namespace fs = std::filesystem;

namespace {

bool IsKeyText(const std::string& text) {
  return text.size() == StudioKey::kLength && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// weakly_canonical is used because the key file need not exist yet on a first start; the parts
// that do exist still have their links resolved.
bool Inside(const fs::path& file, const fs::path& folder) {
  std::error_code ec;
  fs::path a = fs::weakly_canonical(file, ec);
  fs::path b = fs::weakly_canonical(folder, ec);
  auto [f, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return f == b.end();
}

}  // namespace

fs::path StudioKey::DefaultFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path base;
  // A relative XDG_CONFIG_HOME is ignored, since it would make the key's place depend on the
  // working directory.
  if (config && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && home[0] ? home : "/") / ".config";
  }
  return base / "camins" / "studio-key";
}

std::optional<StudioKey> StudioKey::LoadOrCreate(const fs::path& file, const fs::path& served,
                                                 std::string& error) {
  if (Inside(file, served)) {
    error = file.string() + " lies in the served folder, where every tablet could read it";
    return std::nullopt;
  }
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  http::FileDescriptor fd(open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
  if (!fd.IsOpen() && errno == ENOENT) {
    std::optional<std::string> made = RandomHex(kLength / 2);
    if (!made) {
      error = "the system gives no random bytes for a key";
      return std::nullopt;
    }
    // The mode is given at creation, so there is no moment at which others could open the new
    // file.
    http::FileDescriptor out(
        open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    std::string line = *made + "\n";
    if (!out.IsOpen() || write(out.Get(), line.data(), line.size()) != ssize_t(line.size()) ||
        fsync(out.Get()) != 0) {
      error = "cannot write " + file.string();
      fs::remove(file, ec);
      return std::nullopt;
    }
    return StudioKey(*made);
  }
  if (!fd.IsOpen()) {
    error = "cannot open " + file.string();
    return std::nullopt;
  }
  struct stat info {};
  if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    error = file.string() + " is not a file";
    return std::nullopt;
  }
  // A key others could read is no key: made private again before it is used.
  if ((info.st_mode & 077) != 0 && fchmod(fd.Get(), 0600) != 0) {
    error = file.string() + " can be read by others and cannot be made private";
    return std::nullopt;
  }
  // Larger than a key and its newline (65 bytes), so that extra text after the key is read too and
  // fails the length test.
  char buffer[256];
  ssize_t n = read(fd.Get(), buffer, sizeof buffer);
  std::string text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  if (!IsKeyText(text)) {
    error = file.string() + " holds no studio key (64 hex digits); remove it to make a new one";
    return std::nullopt;
  }
  return StudioKey(text);
}

// The loop's length comes from the stored key, and differences are gathered in diff instead of
// ending it early. An offered text of 70 characters that begins with the key still fails, because
// diff starts at 1.
bool StudioKey::Matches(std::string_view offered) const {
  // Every byte of the longer length is looked at, whatever the offered text is.
  unsigned char diff = offered.size() == text_.size() ? 0 : 1;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    unsigned char o = i < offered.size() ? static_cast<unsigned char>(offered[i]) : 0;
    diff |= static_cast<unsigned char>(o ^ static_cast<unsigned char>(text_[i]));
  }
  return diff == 0;
}

}  // namespace camins::tool
