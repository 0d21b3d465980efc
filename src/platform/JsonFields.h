// Maps the members of one JSON object onto a record's fields by name, strictly: absent and null
// members leave a field as it is, a member of the wrong type is an error naming its path.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace camins {

// A member that cannot fill its field; the message starts with the member's path.
class JsonMappingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonFields {
 public:
  // `path` names the object in error messages ("" for the root, "quizes[3]", ...).
  JsonFields(const nlohmann::json& object, std::string path);

  void String(const char* name, std::string& field) const;
  void Int32(const char* name, std::int32_t& field) const;

  // An array of objects, each mapped by the MapFields overload found for T. Null elements give a
  // record with its defaults.
  template <class T>
  void Array(const char* name, std::vector<T>& field) const {
    const nlohmann::json* value = Member(name);
    if (!value) return;
    if (!value->is_array()) Fail(name, "expected an array", *value);
    field.clear();
    field.reserve(value->size());
    std::size_t index = 0;
    for (const nlohmann::json& element : *value) {
      T item{};
      if (!element.is_null()) {
        MapFields(JsonFields(element, Path(name) + "[" + std::to_string(index) + "]"), item);
      }
      field.push_back(std::move(item));
      ++index;
    }
  }

  const std::string& Path() const { return path_; }

 private:
  const nlohmann::json* Member(const char* name) const;  // null when absent or JSON null
  std::string Path(const char* name) const;
  [[noreturn]] void Fail(const char* name, const std::string& what,
                         const nlohmann::json& value) const;

  const nlohmann::json& object_;
  std::string path_;
};

}  // namespace camins
