// Strict member-by-name mapping of one JSON object; see JsonFields.h.
#include "platform/JsonFields.h"

#include <limits>

namespace camins {

namespace {
// The article follows the kind: "n " yields "an object" or "an array", and " " yields "a string".
// Fractions are tested first because is_number() is true for them as well, and an integer field
// that refuses 3.0 has to say why.
std::string KindOf(const nlohmann::json& value) {
  if (value.is_number_float()) return "a number with a fraction or exponent";
  if (value.is_number()) return "a number";
  return std::string("a") + (value.is_object() || value.is_array() ? "n " : " ") +
         value.type_name();
}
}  // namespace

// Holds a reference to the object, so the JSON document must outlive this mapper. An empty path is
// reported as "document".
JsonFields::JsonFields(const nlohmann::json& object, std::string path)
    : object_(object), path_(std::move(path)) {
  if (!object_.is_object()) {
    throw JsonMappingError((path_.empty() ? std::string("document") : path_) +
                           ": expected an object, found " + KindOf(object_));
  }
}

// The pointer leads into the document itself. Null counts as absent, which is how the field
// methods come to leave defaults alone.
const nlohmann::json* JsonFields::Member(const char* name) const {
  auto it = object_.find(name);
  if (it == object_.end() || it->is_null()) return nullptr;
  return &*it;
}

std::string JsonFields::Path(const char* name) const {
  return path_.empty() ? std::string(name) : path_ + "." + name;
}

void JsonFields::Fail(const char* name, const std::string& what,
                      const nlohmann::json& value) const {
  throw JsonMappingError(Path(name) + ": " + what + ", found " + KindOf(value));
}

void JsonFields::String(const char* name, std::string& field) const {
  const nlohmann::json* value = Member(name);
  if (!value) return;
  if (!value->is_string()) Fail(name, "expected a string", *value);
  field = value->get_ref<const std::string&>();
}

void JsonFields::Int32(const char* name, std::int32_t& field) const {
  const nlohmann::json* value = Member(name);
  if (!value) return;
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  // Unsigned values are compared as unsigned first. Read as signed 64-bit, 18446744073709551615
  // would turn into -1 and slip through the range test below.
  if (value->is_number_unsigned()) {
    std::uint64_t n = value->get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(hi)) {
      throw JsonMappingError(Path(name) + ": " + std::to_string(n) +
                             " is outside the signed 32-bit range");
    }
    field = static_cast<std::int32_t>(n);
    return;
  }
  // Negative integers get this far; fractions, exponents and other kinds stop here, so 3.0 is
  // refused even though its value is whole.
  if (!value->is_number_integer()) Fail(name, "expected a 32-bit integer", *value);
  std::int64_t n = value->get<std::int64_t>();
  if (n < lo || n > hi) {
    throw JsonMappingError(Path(name) + ": " + std::to_string(n) +
                           " is outside the signed 32-bit range");
  }
  field = static_cast<std::int32_t>(n);
}

}  // namespace camins
