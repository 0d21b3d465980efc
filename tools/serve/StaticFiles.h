// What camins-tool serve answers: the files of a classroom's content folder and, when given, the
// game's web build before them, read-only. Anything outside those folders, hidden files and
// symbolic links out included, is 404.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "server/HttpRequest.h"
#include "server/HttpResponse.h"

namespace camins::tool {

class StaticFiles {
 public:
  // Both folders canonical; webRoot may be empty.
  StaticFiles(std::filesystem::path contentRoot, std::filesystem::path webRoot);

  // For GET and HEAD.
  http::HttpResponse Answer(const http::HttpRequest& request) const;

  static const char* ContentType(const std::filesystem::path& file);
  // Build files named with their version (camins.3f2a9c1d.wasm) never change, so they are kept a
  // year; every other file is asked after each time, cheaply thanks to its validators.
  static const char* CacheControl(std::string_view fileName);

  // The file's name for the web build's page, served at "/".
  static constexpr const char* kWebPage = "camins.html";

 private:
  std::filesystem::path contentRoot_;
  std::filesystem::path webRoot_;
};

}  // namespace camins::tool
