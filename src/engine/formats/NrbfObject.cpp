// Member lookups of the NRBF value model: by name, with the kind checked, so that a reader of a
// stream written by another program never takes a value for something it is not.
#include "engine/formats/NrbfObject.h"

#include "engine/formats/NrbfError.h"

namespace camins {

void NrbfObject::Add(std::string name, NrbfValue value) {
  members.push_back({std::move(name), std::move(value)});
}

template <class T>
const T& NrbfObject::Get(const std::string& name, const char* kind) const {
  for (const NrbfMember& m : members) {
    if (m.name != name) continue;
    if (const T* v = std::get_if<T>(&m.value)) return *v;
    throw NrbfError("member '" + name + "' of class '" + className + "' is not " + kind);
  }
  throw NrbfError("class '" + className + "' has no member '" + name + "'");
}

bool NrbfObject::GetBoolean(const std::string& name) const {
  return Get<bool>(name, "a Boolean");
}

std::int32_t NrbfObject::GetInt32(const std::string& name) const {
  return Get<std::int32_t>(name, "an Int32");
}

const NrbfBooleanArray& NrbfObject::GetBooleanArray(const std::string& name) const {
  return Get<NrbfBooleanArray>(name, "an array of Boolean");
}

const NrbfInt32Array& NrbfObject::GetInt32Array(const std::string& name) const {
  return Get<NrbfInt32Array>(name, "an array of Int32");
}

}  // namespace camins
