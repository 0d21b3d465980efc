// The MS-NRBF writer: little-endian integers, 7-bit varint string lengths, one id counter shared
// by the root, its library and its arrays (as the reference serializer numbers them).
#include "engine/formats/NrbfWriter.h"

#include <string>

#include "engine/formats/NrbfError.h"
#include "engine/formats/NrbfFormat.h"

namespace camins {

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Appends to a vector it only refers to, which must outlive the sink. The encodings mirror those
// the reader's Cursor takes.
class ByteSink {
 public:
  explicit ByteSink(std::vector<std::uint8_t>& out) : out_(out) {}

  void Byte(std::uint8_t b) { out_.push_back(b); }
  void Record(RecordType r) { Byte(static_cast<std::uint8_t>(r)); }
  void Int32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(u >> shift));
  }
  void String(const std::string& s) {
    if (s.size() > 0x7fffffffu) throw NrbfError("string too long for an NRBF stream");
    auto n = static_cast<std::uint32_t>(s.size());
    // Seven bits a byte, low group first, with the top bit set while more follow: 300 gives AC 02.
    // Testing at the end makes an empty string write its single zero byte.
    do {
      std::uint8_t b = n & 0x7f;
      n >>= 7;
      Byte(n ? (b | 0x80) : b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  // Also writes the member count, which is a signed 32-bit field like an array length.
  void Length(std::size_t n) {
    if (n > 0x7fffffffu) throw NrbfError("array too long for an NRBF stream");
    Int32(static_cast<std::int32_t>(n));
  }

 private:
  std::vector<std::uint8_t>& out_;
};

struct MemberKind {
  BinaryType binary;
  PrimitiveType primitive;
};

// The cases follow the order of the alternatives in NrbfValue, so reordering or extending that
// variant must be matched here.
MemberKind KindOf(const NrbfValue& v) {
  switch (v.index()) {
    case 0:
      return {BinaryType::Primitive, PrimitiveType::Boolean};
    case 1:
      return {BinaryType::Primitive, PrimitiveType::Int32};
    case 2:
      return {BinaryType::PrimitiveArray, PrimitiveType::Boolean};
    default:
      return {BinaryType::PrimitiveArray, PrimitiveType::Int32};
  }
}

// `v` must hold an array that is present, as the optional is dereferenced unchecked; Write asks
// IsPresentArray first. An empty array counts as present and gives a record of length zero.
void WriteArray(ByteSink& sink, std::int32_t id, const NrbfValue& v) {
  sink.Record(RecordType::ArraySinglePrimitive);
  sink.Int32(id);
  if (const auto* booleans = std::get_if<NrbfBooleanArray>(&v)) {
    sink.Length((*booleans)->size());
    sink.Byte(static_cast<std::uint8_t>(PrimitiveType::Boolean));
    for (bool b : **booleans) sink.Byte(b ? 1 : 0);
  } else {
    const auto& ints = std::get<NrbfInt32Array>(v);
    sink.Length(ints->size());
    sink.Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    for (std::int32_t i : *ints) sink.Int32(i);
  }
}

bool IsPresentArray(const NrbfValue& v) {
  if (const auto* b = std::get_if<NrbfBooleanArray>(&v)) return b->has_value();
  if (const auto* i = std::get_if<NrbfInt32Array>(&v)) return i->has_value();
  return false;
}

}  // namespace

std::vector<std::uint8_t> NrbfWriter::Write(const NrbfObject& root) {
  constexpr std::int32_t kRootId = 1;
  constexpr std::int32_t kLibraryId = 2;

  std::vector<std::uint8_t> out;
  ByteSink sink(out);

  sink.Record(RecordType::SerializedStreamHeader);
  sink.Int32(kRootId);
  sink.Int32(nrbf::kHeaderId);
  sink.Int32(nrbf::kMajorVersion);
  sink.Int32(nrbf::kMinorVersion);

  sink.Record(RecordType::BinaryLibrary);
  sink.Int32(kLibraryId);
  sink.String(root.libraryName);

  sink.Record(RecordType::ClassWithMembersAndTypes);
  sink.Int32(kRootId);
  sink.String(root.className);
  sink.Length(root.members.size());
  for (const NrbfMember& m : root.members) sink.String(m.name);
  // Kinds and primitive types go out as two separate runs, as the reader takes them.
  for (const NrbfMember& m : root.members)
    sink.Byte(static_cast<std::uint8_t>(KindOf(m.value).binary));
  for (const NrbfMember& m : root.members)
    sink.Byte(static_cast<std::uint8_t>(KindOf(m.value).primitive));
  sink.Int32(kLibraryId);

  // Arrays are only referred to here and written after the class, so their ids are counted twice,
  // each time from 3. Both loops must visit the members in the same order and skip the same ones.
  // For a Boolean, an array, a null array and another array, the references are 3 and 4, and the
  // null takes no id.
  std::int32_t nextId = kLibraryId + 1;
  for (const NrbfMember& m : root.members) {
    if (const bool* b = std::get_if<bool>(&m.value)) {
      sink.Byte(*b ? 1 : 0);
    } else if (const auto* i = std::get_if<std::int32_t>(&m.value)) {
      sink.Int32(*i);
    } else if (IsPresentArray(m.value)) {
      sink.Record(RecordType::MemberReference);
      sink.Int32(nextId++);
    } else {
      // Each null gets a record of its own; neighbouring ones are not joined into a run.
      sink.Record(RecordType::ObjectNull);
    }
  }

  std::int32_t arrayId = kLibraryId + 1;
  for (const NrbfMember& m : root.members)
    if (IsPresentArray(m.value)) WriteArray(sink, arrayId++, m.value);

  sink.Record(RecordType::MessageEnd);
  return out;
}

}  // namespace camins
