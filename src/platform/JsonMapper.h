// The JSON object mapper: JSON text onto a record by member name. Parse and mapping faults come
// back as an error text, never as an exception, so callers at the edge only log them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/JsonFields.h"

namespace camins {

// A mapped record, or the reason there is none.
template <class T>
struct MapResult {
  std::optional<T> value;
  std::string error;

  explicit operator bool() const { return value.has_value(); }
};

class JsonMapper {
 public:
  // T is mapped by the MapFields(const JsonFields&, T&) overload in T's namespace.
  template <class T>
  static MapResult<T> FromText(std::string_view text) {
    try {
      nlohmann::json document = nlohmann::json::parse(text.begin(), text.end());
      T record{};
      MapFields(JsonFields(document, ""), record);
      return {std::move(record), {}};
    } catch (const nlohmann::json::exception& e) {
      return {std::nullopt, LibraryMessage(e)};
    } catch (const JsonMappingError& e) {
      return {std::nullopt, e.what()};
    }
  }

 private:
  // The library's text without its "[json.exception.parse_error.101] " tag.
  static std::string LibraryMessage(const nlohmann::json::exception& e) {
    std::string text = e.what();
    if (!text.empty() && text[0] == '[') {
      std::size_t end = text.find("] ");
      if (end != std::string::npos) text.erase(0, end + 2);
    }
    return "invalid JSON: " + text;
  }
};

}  // namespace camins
