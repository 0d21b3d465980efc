// Numeric codes of the MS-NRBF records, member kinds and primitive types that the writer and the
// reader share; only the ones this engine reads or writes are named.
#pragma once

#include <cstdint>

namespace camins::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithMembersAndTypes = 5,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Int32 = 8,
};

// The header of every stream the reference serializer writes for one root object.
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;

}  // namespace camins::nrbf
