// One request as the handlers see it, once its head (and any body it may have) has arrived.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace camins::http {

struct HttpRequest {
  std::string method;
  // The path with its %-escapes decoded (a %00 stays in it as a zero byte), without the query.
  std::string path;
  // The peer's address, e.g. "192.168.1.23".
  std::string client;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name, in any case, or empty.
  std::string_view Header(std::string_view name) const;
};

// The path with its %-escapes decoded, or nullopt when one is not two hex digits.
std::optional<std::string> DecodePath(std::string_view raw);

}  // namespace camins::http
