// One answer: a status, headers, and a body that is either text in memory or part of an open
// file, sent from the file as the client reads it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FileDescriptor.h"

namespace camins::http {

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // When open, the body is `length` bytes of this file from `offset` instead.
  FileDescriptor file;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;

  // A short plain text, e.g. "Not found\n".
  static HttpResponse Text(int status, std::string text);
  static HttpResponse FromFile(int status, FileDescriptor file, std::uint64_t offset,
                               std::uint64_t length);
  // Sets the header, replacing one of the same name.
  HttpResponse& Set(std::string_view name, std::string value);
  std::string_view Get(std::string_view name) const;
};

}  // namespace camins::http
