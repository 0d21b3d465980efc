/*
 * Builds answers and keeps their header list, in which Set and Get compare names without regard to
 * case, so a name added through Set occurs once.
 */
#include "HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace camins::http {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

HttpResponse HttpResponse::Text(int status, std::string text) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(text);
  r.Set("Content-Type", "text/plain; charset=utf-8");
  return r;
}

HttpResponse HttpResponse::FromFile(int status, FileDescriptor file, std::uint64_t offset,
                                    std::uint64_t length) {
  HttpResponse r;
  r.status = status;
  r.file = std::move(file);
  r.offset = offset;
  r.length = length;
  return r;
}

// A replaced header keeps its place and its first spelling: setting "content-type" after
// "Content-Type" changes the value alone. Returns the answer itself so that calls can be chained.
HttpResponse& HttpResponse::Set(std::string_view name, std::string value) {
  for (auto& [key, v] : headers) {
    if (SameName(key, name)) {
      v = std::move(value);
      return *this;
    }
  }
  headers.emplace_back(std::string(name), std::move(value));
  return *this;
}

std::string_view HttpResponse::Get(std::string_view name) const {
  for (const auto& [key, v] : headers)
    if (SameName(key, name)) return v;
  return {};
}

}  // namespace camins::http
