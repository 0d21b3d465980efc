// Whole-file reads and writes; see ToolFiles.h.
#include "ToolFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace camins::tool {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::error_code ec;
  // Opening a folder for reading can succeed on Linux, so the kind of file is checked first.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  // An empty file gives an empty string, not nullopt: only `in` is checked afterwards.
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Checked after the flush, so a full disk shows before the old file is replaced.
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) std::remove(temporary.c_str());
  return !ec;
}

}  // namespace camins::tool
