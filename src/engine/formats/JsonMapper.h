// The JSON object mapper: JSON text onto a record by member name, read in one pass without an
// intermediate document. Absent and null members leave a field as it is, unknown members are
// skipped, and a member of the wrong type or a number outside 32 bits is an error naming its
// path. Faults come back as an error text, never as an exception.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/formats/JsonFields.h"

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
  // T's fields are listed by the MapFields(JsonFields&, T&) overload in T's namespace.
  template <class T>
  static MapResult<T> FromText(std::string_view text) {
    T record{};
    JsonFields root;
    MapFields(root, record);
    std::string error = Fill(text, root);
    if (!error.empty()) return {std::nullopt, std::move(error)};
    return {std::move(record), {}};
  }

 private:
  // Reads the text into the root's fields; the error text, or empty.
  static std::string Fill(std::string_view text, JsonFields& root);
};

}  // namespace camins
