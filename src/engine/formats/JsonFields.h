// The fields of one record, named as their JSON members, for the JSON object mapper: a record's
// MapFields overload lists them, and the mapper fills them while it reads the text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace camins {

class JsonFields {
 public:
  enum class Kind { String, Int32, Array };

  struct Entry {
    const char* name = nullptr;
    Kind kind = Kind::String;
    void* field = nullptr;
    // Arrays only: empty the vector; append a default element and list its fields in `into`.
    void (*clear)(void* field) = nullptr;
    void (*append)(void* field, JsonFields& into) = nullptr;
  };

  void String(const char* name, std::string& field) { Add({name, Kind::String, &field}); }
  void Int32(const char* name, std::int32_t& field) { Add({name, Kind::Int32, &field}); }

  // An array of objects, each element listed by the MapFields overload found for T.
  template <class T>
  void Array(const char* name, std::vector<T>& field) {
    Add({name, Kind::Array, &field, [](void* f) { static_cast<std::vector<T>*>(f)->clear(); },
         [](void* f, JsonFields& into) {
           auto& items = *static_cast<std::vector<T>*>(f);
           items.emplace_back();
           MapFields(into, items.back());
         }});
  }

  const Entry* Find(std::string_view name) const {
    for (std::size_t i = 0; i < count_; ++i)
      if (name == entries_[i].name) return &entries_[i];
    return nullptr;
  }

 private:
  void Add(const Entry& entry) {
    if (count_ == entries_.size())
      throw std::logic_error("JsonFields: a record has too many fields");
    entries_[count_++] = entry;
  }

  std::array<Entry, 16> entries_{};
  std::size_t count_ = 0;
};

}  // namespace camins
