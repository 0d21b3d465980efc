// The value model of an MS-NRBF stream as far as this engine needs it: one root object of a class
// whose members are booleans, 32-bit integers, or nullable single arrays of either.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace camins {

// An absent array (an object-null record) is std::nullopt; an empty array is an empty vector.
using NrbfBooleanArray = std::optional<std::vector<bool>>;
using NrbfInt32Array = std::optional<std::vector<std::int32_t>>;
using NrbfValue = std::variant<bool, std::int32_t, NrbfBooleanArray, NrbfInt32Array>;

struct NrbfMember {
  std::string name;
  NrbfValue value;
  bool operator==(const NrbfMember&) const = default;
};

struct NrbfObject {
  std::string className;
  // The code library that defines the class, as written in the binary library record.
  std::string libraryName;
  // In the order of the class record.
  std::vector<NrbfMember> members;

  void Add(std::string name, NrbfValue value);

  // A member by name; NrbfError when it is missing or holds another kind of value.
  bool GetBoolean(const std::string& name) const;
  std::int32_t GetInt32(const std::string& name) const;
  const NrbfBooleanArray& GetBooleanArray(const std::string& name) const;
  const NrbfInt32Array& GetInt32Array(const std::string& name) const;

  bool operator==(const NrbfObject&) const = default;

 private:
  template <class T>
  const T& Get(const std::string& name, const char* kind) const;
};

}  // namespace camins
