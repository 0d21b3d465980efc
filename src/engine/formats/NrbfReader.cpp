// The MS-NRBF reader: one pass over the records into tables by id, then the root is assembled.
// Every loop step consumes input, and nothing is allocated before the bytes behind it are known.
#include "engine/formats/NrbfReader.h"

#include <map>
#include <string>

#include "engine/formats/NrbfError.h"
#include "engine/formats/NrbfFormat.h"

namespace camins {

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

std::string Num(long long v) {
  return std::to_string(v);
}

// Every read goes through Take, which checks the size first, so pos_ never passes size_ and
// Remaining cannot wrap below zero. The cursor does not own the bytes; they must outlive it.
class Cursor {
 public:
  Cursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t Remaining() const { return size_ - pos_; }
  std::size_t Offset() const { return pos_; }

  const std::uint8_t* Take(std::size_t n, const char* what) {
    // Comparing with Remaining, rather than adding n to pos_, keeps a huge n from overflowing.
    // pos_ has not moved when this throws, so the message gives the offset where the item begins.
    if (n > Remaining()) Truncated(what);
    const std::uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  std::uint8_t Byte(const char* what) { return *Take(1, what); }
  std::int32_t Int32(const char* what) {
    const std::uint8_t* p = Take(4, what);
    // Lowest byte first: 2C 01 00 00 gives 0x2C + 0x100 = 300. The bytes are widened to unsigned
    // so that the shift into bit 31 is well defined.
    const std::uint32_t u = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                            std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
    return static_cast<std::int32_t>(u);
  }
  // A length-prefixed string: a 7-bit varint of at most five bytes, then that many bytes.
  std::string String(const char* what) {
    const std::size_t start = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      const std::uint8_t b = Byte(what);
      // Four bytes have supplied 28 bits, so the fifth may add just three more. The mask rejects
      // higher value bits and the continuation bit alike, which also bounds the loop at five
      // turns.
      if (i == 4 && (b & 0xf8)) {
        throw NrbfError("length of " + std::string(what) + " at byte " + Num(start) +
                        " is not a valid 31-bit varint");
      }
      // Low groups come first: AC 02 gives 0x2C, then 2 << 7, so 44 + 256 = 300.
      length |= std::uint32_t{b & 0x7fu} << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > Remaining()) {
      throw NrbfError("length " + Num(length) + " of " + what + " at byte " + Num(start) +
                      " runs past the end of the stream");
    }
    const char* p = reinterpret_cast<const char*>(Take(length, what));
    return std::string(p, length);
  }

 private:
  [[noreturn]] void Truncated(const char* what) const {
    throw NrbfError("NRBF stream ends inside " + std::string(what) + " at byte " + Num(pos_));
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

const char* PrimitiveName(PrimitiveType t) {
  return t == PrimitiveType::Boolean ? "Boolean" : "Int32";
}

// One member while its value is gathered. For a Primitive, `primitive` is the type of the value,
// held in `boolean` or `int32`. For a PrimitiveArray it is the element type, and the value is
// either null or the object id in `reference`, which is looked up after the whole stream is read.
struct MemberSlot {
  std::string name;
  BinaryType binary = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::Boolean;
  bool boolean = false;
  std::int32_t int32 = 0;
  bool isNull = false;
  std::int32_t reference = 0;
};

struct ClassRecord {
  std::string name;
  std::int32_t libraryId = 0;
  std::vector<MemberSlot> slots;
};

struct ArrayRecord {
  PrimitiveType type = PrimitiveType::Boolean;
  std::vector<bool> booleans;
  std::vector<std::int32_t> int32s;
};

// Parse fills the three tables while it reads, and Resolve turns them into the result only at the
// message end, since a class may refer to an array record further on. An instance serves one Parse
// call, as the cursor does not go back.
class StreamParser {
 public:
  StreamParser(const std::uint8_t* data, std::size_t size) : in_(data, size) {}

  NrbfObject Parse() {
    const std::int32_t rootId = ReadHeader();
    // Ends by the message end or by an exception: each turn takes at least the type byte, so a
    // stream without an end marker fails in Byte. Null and reference records are accepted only as
    // member values, not here.
    for (;;) {
      const std::size_t at = in_.Offset();
      const std::uint8_t type = in_.Byte("the next record (no message end)");
      switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary:
          ReadLibrary();
          break;
        case RecordType::ClassWithMembersAndTypes:
          ReadClass();
          break;
        case RecordType::ArraySinglePrimitive:
          ReadArray();
          break;
        case RecordType::MessageEnd:
          return Resolve(rootId);
        default:
          throw NrbfError("unsupported NRBF record type " + Num(type) + " at byte " + Num(at));
      }
    }
  }

 private:
  std::int32_t ReadHeader() {
    const std::uint8_t first = in_.Byte("the stream header");
    if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
      throw NrbfError("not an NRBF stream: it starts with byte " + Num(first));
    const std::int32_t rootId = in_.Int32("the stream header");
    in_.Int32("the stream header");  // header id: only remoting messages use it
    const std::int32_t major = in_.Int32("the stream header");
    const std::int32_t minor = in_.Int32("the stream header");
    if (major != nrbf::kMajorVersion || minor != nrbf::kMinorVersion)
      throw NrbfError("unsupported NRBF version " + Num(major) + "." + Num(minor));
    return rootId;
  }

  void ReadLibrary() {
    const std::int32_t id = in_.Int32("a binary library record");
    std::string name = in_.String("a library name");
    if (!libraries_.emplace(id, std::move(name)).second)
      throw NrbfError("library id " + Num(id) + " is defined twice");
  }

  // Classes and arrays share one id space, because a reference does not say which it means. This
  // only tests the id; callers store the record after reading its body. Nothing can take the id in
  // between, as a class body admits no nested records but libraries.
  void ClaimObjectId(std::int32_t id) {
    if (classes_.count(id) || arrays_.count(id))
      throw NrbfError("object id " + Num(id) + " is used twice");
  }

  // The record is laid out by column: all names, then all kind bytes, then all primitive types,
  // then the library id and the values. The loops therefore cannot be merged into one per member.
  void ReadClass() {
    ClassRecord c;
    const std::int32_t id = in_.Int32("a class record");
    ClaimObjectId(id);
    c.name = in_.String("a class name");
    const std::int32_t count = in_.Int32("a member count");
    // Each member takes at least a name length and a type byte.
    if (count < 0 || static_cast<std::size_t>(count) > in_.Remaining() / 2) {
      throw NrbfError("member count " + Num(count) + " of class '" + c.name +
                      "' does not fit the rest of the stream");
    }
    c.slots.resize(static_cast<std::size_t>(count));
    for (MemberSlot& s : c.slots) s.name = in_.String("a member name");
    for (MemberSlot& s : c.slots) {
      const std::uint8_t b = in_.Byte("the member types");
      if (b != static_cast<std::uint8_t>(BinaryType::Primitive) &&
          b != static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
        throw NrbfError("member '" + s.name + "' has binary type " + Num(b) +
                        ", which this reader does not support");
      }
      s.binary = static_cast<BinaryType>(b);
    }
    for (MemberSlot& s : c.slots) s.primitive = ReadPrimitiveType("member '" + s.name + "'");
    c.libraryId = in_.Int32("a class record's library id");
    // The library id is not looked up yet: its record may come later, even between the member
    // values.
    ReadMemberValues(c);
    classes_.emplace(id, std::move(c));
  }

  PrimitiveType ReadPrimitiveType(const std::string& owner) {
    const std::uint8_t p = in_.Byte("a primitive type");
    if (p != static_cast<std::uint8_t>(PrimitiveType::Boolean) &&
        p != static_cast<std::uint8_t>(PrimitiveType::Int32)) {
      throw NrbfError(owner + " has primitive type " + Num(p) +
                      ", which this reader does not support");
    }
    return static_cast<PrimitiveType>(p);
  }

  void ReadMemberValues(ClassRecord& c) {
    // A run of nulls from one null-multiple record still to hand out to the next members.
    std::int64_t pendingNulls = 0;
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
      MemberSlot& s = c.slots[i];
      // Primitive values stand bare in the stream, with no record type byte before them, so a run
      // of nulls cannot reach across one.
      if (s.binary == BinaryType::Primitive) {
        if (pendingNulls > 0)
          throw NrbfError("a run of nulls covers the primitive member '" + s.name + "'");
        if (s.primitive == PrimitiveType::Boolean)
          s.boolean = in_.Byte("a Boolean member") != 0;
        else
          s.int32 = in_.Int32("an Int32 member");
        continue;
      }
      if (pendingNulls > 0) {
        s.isNull = true;
        --pendingNulls;
        continue;
      }
      std::size_t at = in_.Offset();
      std::uint8_t type = in_.Byte("a member value record");
      // Library records may stand before a member's value. `at` moves along with them so that
      // errors point at the value record itself.
      while (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        ReadLibrary();
        at = in_.Offset();
        type = in_.Byte("a member value record");
      }
      std::int64_t nulls = 0;
      switch (static_cast<RecordType>(type)) {
        case RecordType::MemberReference:
          s.reference = in_.Int32("a member reference");
          break;
        case RecordType::ObjectNull:
          nulls = 1;
          break;
        case RecordType::ObjectNullMultiple256:
          nulls = in_.Byte("a null count");
          break;
        case RecordType::ObjectNullMultiple:
          nulls = in_.Int32("a null count");
          break;
        default:
          throw NrbfError("unexpected record type " + Num(type) + " at byte " + Num(at) +
                          " as the value of member '" + s.name + "'");
      }
      if (type == static_cast<std::uint8_t>(RecordType::MemberReference)) continue;
      // The run must fit the members left, this one included: at i = 1 of 4 slots, 3 is the
      // largest count. So no nulls are left over when the class ends. Zero and negative counts are
      // refused too.
      if (nulls < 1 || nulls > static_cast<std::int64_t>(c.slots.size() - i))
        throw NrbfError("null count " + Num(nulls) + " at byte " + Num(at) + " does not fit");
      s.isNull = true;
      // This member uses up one null: a count of 3 leaves 2 for the next two array members, and an
      // array member after those reads its own record.
      pendingNulls = nulls - 1;
    }
  }

  void ReadArray() {
    ArrayRecord a;
    const std::int32_t id = in_.Int32("an array record");
    ClaimObjectId(id);
    const std::int32_t length = in_.Int32("an array length");
    a.type = ReadPrimitiveType("array " + Num(id));
    const std::size_t width = a.type == PrimitiveType::Int32 ? 4 : 1;
    // The type byte has been read, so Remaining starts at the first element. Dividing avoids an
    // overflowing product: with 10 bytes left, at most 10 / 4 = 2 Int32 elements fit.
    if (length < 0 || static_cast<std::size_t>(length) > in_.Remaining() / width) {
      throw NrbfError("length " + Num(length) + " of array " + Num(id) +
                      " does not fit the rest of the stream");
    }
    const auto n = static_cast<std::size_t>(length);
    if (a.type == PrimitiveType::Boolean) {
      const std::uint8_t* p = in_.Take(n, "an array of Boolean");
      a.booleans.assign(n, false);
      for (std::size_t k = 0; k < n; ++k) a.booleans[k] = p[k] != 0;
    } else {
      a.int32s.reserve(n);
      for (std::size_t k = 0; k < n; ++k) a.int32s.push_back(in_.Int32("an array of Int32"));
    }
    arrays_.emplace(id, std::move(a));
  }

  // Called only after the message end, when arrays_ is complete. The elements are copied, so two
  // members naming the same array get separate copies and the result does not depend on the
  // parser.
  NrbfValue ResolveArray(const MemberSlot& s) const {
    const bool wantsBooleans = s.primitive == PrimitiveType::Boolean;
    if (s.isNull)
      return wantsBooleans ? NrbfValue{NrbfBooleanArray{}} : NrbfValue{NrbfInt32Array{}};
    auto it = arrays_.find(s.reference);
    if (it == arrays_.end()) {
      throw NrbfError(
          "member '" + s.name + "' refers to object " + Num(s.reference) +
          (classes_.count(s.reference) ? ", which is not an array" : ", which is missing"));
    }
    const ArrayRecord& a = it->second;
    if (a.type != s.primitive) {
      throw NrbfError("member '" + s.name + "' is an array of " + PrimitiveName(s.primitive) +
                      " but refers to an array of " + PrimitiveName(a.type));
    }
    if (wantsBooleans) return NrbfBooleanArray{a.booleans};
    return NrbfInt32Array{a.int32s};
  }

  // Builds just the object the header named; other classes in the stream were checked while
  // reading but are left out. Members keep the order of the class record.
  NrbfObject Resolve(std::int32_t rootId) const {
    auto it = classes_.find(rootId);
    if (it == classes_.end()) {
      throw NrbfError("root object " + Num(rootId) +
                      (arrays_.count(rootId) ? " is an array, not a class" : " is missing"));
    }
    const ClassRecord& c = it->second;
    auto lib = libraries_.find(c.libraryId);
    if (lib == libraries_.end())
      throw NrbfError("library " + Num(c.libraryId) + " of class '" + c.name + "' is missing");

    NrbfObject root;
    root.className = c.name;
    root.libraryName = lib->second;
    for (const MemberSlot& s : c.slots) {
      if (s.binary == BinaryType::PrimitiveArray)
        root.Add(s.name, ResolveArray(s));
      else if (s.primitive == PrimitiveType::Boolean)
        root.Add(s.name, s.boolean);
      else
        root.Add(s.name, s.int32);
    }
    return root;
  }

  Cursor in_;
  std::map<std::int32_t, std::string> libraries_;
  std::map<std::int32_t, ClassRecord> classes_;
  std::map<std::int32_t, ArrayRecord> arrays_;
};

}  // namespace

// The result owns its strings and arrays, so `data` needs to live only for this call. Zero bytes
// end in NrbfError at the stream header.
NrbfObject NrbfReader::Read(const std::uint8_t* data, std::size_t size) {
  return StreamParser(data, size).Parse();
}

NrbfObject NrbfReader::Read(const std::vector<std::uint8_t>& bytes) {
  return Read(bytes.data(), bytes.size());
}

}  // namespace camins
