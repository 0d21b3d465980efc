/*
 * Looks headers up without regard to case and turns a raw request path into bytes, failing as a
 * whole on a broken escape.
 */
#include "HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace camins::http {

std::string_view HttpRequest::Header(std::string_view name) const {
  auto same = [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); };
  for (const auto& [key, value] : headers)
    if (std::equal(key.begin(), key.end(), name.begin(), name.end(), same)) return value;
  return {};
}

std::optional<std::string> DecodePath(std::string_view raw) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  std::string path;
  path.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '%') {
      path += raw[i];
      continue;
    }
    // Both digits must be there: a text ending in "%" or "%4" fails here, while for "%41" i + 2 is
    // 2, below the size of 3.
    if (i + 2 >= raw.size()) return std::nullopt;
    int high = hex(raw[i + 1]), low = hex(raw[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return path;
}

}  // namespace camins::http
