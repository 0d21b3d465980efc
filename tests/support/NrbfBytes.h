// Builds MS-NRBF streams byte by byte for tests: valid layouts that another writer could produce,
// and broken ones, without depending on the writer under test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace camins::test {

// Each call appends its bytes and returns the builder, so a stream reads as a chain: Header,
// Library, Class, one value for each member in the listed order, the referenced arrays, then End.
// Ids, counts and order are not checked, which is what lets a test build a broken stream.
class NrbfBytes {
 public:
  struct Member {
    std::string name;
    std::uint8_t binaryType;     // 0 primitive, 7 primitive array
    std::uint8_t primitiveType;  // 1 Boolean, 8 Int32
  };

  NrbfBytes& Byte(std::uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  NrbfBytes& Int32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    // The lowest byte goes first: 258 becomes 02 01 00 00. The unsigned copy makes -1 come out as
    // four FF bytes.
    for (int s = 0; s < 32; s += 8) Byte(static_cast<std::uint8_t>(u >> s));
    return *this;
  }
  NrbfBytes& String(const std::string& s) {
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    // The length goes out seven bits at a time, lowest first, with the high bit set while more
    // follow: 200 becomes C8 01. An empty string still writes one zero byte.
    do {
      std::uint8_t b = n & 0x7f;
      n >>= 7;
      Byte(n ? (b | 0x80) : b);
    } while (n);
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  NrbfBytes& Header(std::int32_t rootId, std::int32_t major = 1, std::int32_t minor = 0) {
    return Byte(0).Int32(rootId).Int32(-1).Int32(major).Int32(minor);
  }
  NrbfBytes& Library(std::int32_t id, const std::string& name) {
    return Byte(12).Int32(id).String(name);
  }
  // The class record up to its member values.
  NrbfBytes& Class(std::int32_t id, const std::string& name, const std::vector<Member>& members,
                   std::int32_t libraryId) {
    // The parts are stored by column: first all names, then all binary types, then all primitive
    // types. The last column has one byte for each member because both supported binary types need
    // one.
    Byte(5).Int32(id).String(name).Int32(static_cast<std::int32_t>(members.size()));
    for (const Member& m : members) String(m.name);
    for (const Member& m : members) Byte(m.binaryType);
    for (const Member& m : members) Byte(m.primitiveType);
    return Int32(libraryId);
  }
  NrbfBytes& Reference(std::int32_t id) { return Byte(9).Int32(id); }
  NrbfBytes& Null() { return Byte(10); }
  NrbfBytes& Int32Array(std::int32_t id, const std::vector<std::int32_t>& values) {
    Byte(15).Int32(id).Int32(static_cast<std::int32_t>(values.size())).Byte(8);
    for (std::int32_t v : values) Int32(v);
    return *this;
  }
  // The values are bytes and not bools, so a test can also write something other than 0 or 1.
  NrbfBytes& BooleanArray(std::int32_t id, const std::vector<std::uint8_t>& values) {
    Byte(15).Int32(id).Int32(static_cast<std::int32_t>(values.size())).Byte(1);
    for (std::uint8_t v : values) Byte(v);
    return *this;
  }
  NrbfBytes& End() { return Byte(11); }

  std::vector<std::uint8_t> bytes;
};

}  // namespace camins::test
