#include "engine/files/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace camins {

namespace fs = std::filesystem;

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool Files::IsPresent(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

std::optional<std::string> Files::ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // In one read where the size is known: copying through the stream buffer goes a few bytes at a
  // time, which the web build's start felt (its packed pictures are read so).
  std::streamoff size = in.tellg();
  if (size >= 0 && in.seekg(0)) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), size);
    if (in.bad()) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A file that grew since is read to its end as it is now.
    if (in.peek() == std::char_traits<char>::eof()) return bytes;
    in.clear();
    std::ostringstream rest;
    rest << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes + rest.str();
  }
  in.clear();
  in.seekg(0);
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

bool Files::Delete(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

bool Files::Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

std::string Files::Combine(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace camins
