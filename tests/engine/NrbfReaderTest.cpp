// The MS-NRBF reader against the reference serializer's files, against other valid layouts of the
// same records, and against broken and hostile streams, which must all end in NrbfError.
#include <gtest/gtest.h>

#include "engine/formats/NrbfError.h"
#include "engine/formats/NrbfReader.h"
#include "support/Fixtures.h"
#include "support/NrbfBytes.h"

namespace camins {
namespace {

using test::NrbfBytes;
using Member = NrbfBytes::Member;

// The truncation test reads each of these files once per byte and the byte-change test six times
// per byte, so a large file added here slows both.
const char* const kGoldenFiles[] = {"nrbf/fresh2.sav", "nrbf/played3.sav", "nrbf/nulls.sav"};

// A class of every member kind the reader knows: arrays by reference, inline Boolean and Int32.
const std::vector<Member> kSmallMembers = {
    {"ints", 7, 8}, {"flag", 0, 1}, {"bools", 7, 1}, {"count", 0, 8}};

// Builds the expected result for a stream whose class uses kSmallMembers, with the members added
// in that same order. Passing std::nullopt for an array means that the member is null, which
// differs from an empty array.
NrbfObject SmallObject(std::string library, NrbfInt32Array ints, bool flag, NrbfBooleanArray bools,
                       std::int32_t count) {
  NrbfObject o;
  o.className = "Small";
  o.libraryName = std::move(library);
  o.Add("ints", std::move(ints));
  o.Add("flag", flag);
  o.Add("bools", std::move(bools));
  o.Add("count", count);
  return o;
}

TEST(NrbfReader, ReadsTheReferenceFiles) {
  const NrbfObject o = NrbfReader::Read(test::ReadFixture("nrbf/played3.sav"));
  EXPECT_EQ(o.className, "PlayerDataForSerialization");
  EXPECT_EQ(o.libraryName, "QuizOracle, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  ASSERT_EQ(o.members.size(), 7u);
  EXPECT_EQ(o.members[0].name, "playerPoint");
  EXPECT_EQ(o.GetInt32Array("playerPoint"), (std::vector<std::int32_t>{4, 0, -1}));
  const auto& scores = *o.GetInt32Array("nCorrectAnswers");
  // The size is asserted, not just expected, because the indexes below read the vector without a
  // bounds check.
  ASSERT_EQ(scores.size(), 66u);
  EXPECT_EQ(scores[0], 3);
  EXPECT_EQ(scores[21], 10);
  EXPECT_EQ(scores[23], 5);
  EXPECT_EQ(o.GetBooleanArray("haveProgress"), (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(o.GetBoolean("timeLimit"));
  EXPECT_TRUE(o.GetBoolean("soundON"));
  EXPECT_EQ(o.GetBooleanArray("tutorialsEnd"), (std::vector<bool>{true, false, true}));

  const NrbfObject nulls = NrbfReader::Read(test::ReadFixture("nrbf/nulls.sav"));
  // A null array reads as nullopt and does not disturb its neighbours: haveProgress in the same
  // file still has its one element.
  EXPECT_EQ(nulls.GetInt32Array("nCorrectAnswers"), std::nullopt);
  EXPECT_EQ(nulls.GetBooleanArray("tutorialsEnd"), std::nullopt);
  EXPECT_EQ(nulls.GetBooleanArray("haveProgress"), std::vector<bool>{true});
}

// A lookup with the wrong type throws just as a missing name does; nothing is converted and no
// default comes back.
TEST(NrbfReader, LookupOfAMissingOrMistypedMemberFails) {
  const NrbfObject o = NrbfReader::Read(test::ReadFixture("nrbf/fresh2.sav"));
  EXPECT_THROW(o.GetBoolean("noSuchMember"), NrbfError);
  EXPECT_THROW(o.GetBooleanArray("playerPoint"), NrbfError);
  EXPECT_THROW(o.GetInt32("timeLimit"), NrbfError);
}

// `bytes` is a complete stream, `expected` the object it must read as, and `name` labels a
// failure.
struct ValidLayout {
  const char* name;
  std::vector<std::uint8_t> bytes;
  NrbfObject expected;
};

// Lengths of names are stored seven bits to a byte, so one byte reaches 127 and two reach 16383;
// the names of 200 and 20000 characters each cross one of these steps.
std::vector<ValidLayout> ValidLayouts() {
  const std::string longName(200, 'L');    // a two-byte length
  const std::string hugeName(20000, 'H');  // a three-byte length
  std::vector<ValidLayout> v;
  // The references to 20 and 7 come before the arrays they name, and the arrays come in the
  // opposite order. The reader therefore can't resolve a reference where it meets it, nor pair
  // arrays with members by position. The root is whatever id the header names, here 9.
  v.push_back({"ids numbered otherwise, arrays in reverse order",
               NrbfBytes()
                   .Header(9)
                   .Library(4, "Lib")
                   .Class(9, "Small", kSmallMembers, 4)
                   .Reference(20)
                   .Byte(1)
                   .Reference(7)
                   .Int32(-5)
                   .BooleanArray(7, {0, 1})
                   .Int32Array(20, {1, 2, 3})
                   .End()
                   .bytes,
               SmallObject("Lib", std::vector<std::int32_t>{1, 2, 3}, true,
                           std::vector<bool>{false, true}, -5)});
  // Here the references point backwards, and a library record sits between two member values. It
  // must be taken in without using up a member: Reference(4) after it still belongs to "bools".
  v.push_back(
      {"root after the arrays, libraries in between",
       NrbfBytes()
           .Header(1)
           .Int32Array(3, {42})
           .Library(2, longName)
           .BooleanArray(4, {})
           .Class(1, "Small", kSmallMembers, 2)
           .Reference(3)
           .Byte(0)
           .Library(5, "other")
           .Reference(4)
           .Int32(0)
           .End()
           .bytes,
       SmallObject(longName, std::vector<std::int32_t>{42}, false, std::vector<bool>{}, 0)});
  v.push_back({"any non-zero byte is true, long library name",
               NrbfBytes()
                   .Header(1)
                   .Library(2, hugeName)
                   .Class(1, "Small", kSmallMembers, 2)
                   .Null()
                   .Byte(0x80)
                   .Reference(3)
                   .Int32(7)
                   .BooleanArray(3, {2, 0, 0xff})
                   .End()
                   .bytes,
               SmallObject(hugeName, std::nullopt, true, std::vector<bool>{true, false, true}, 7)});
  // An array of length 0 is present and empty, not null. Reading stops at the message end, so the
  // two bytes after it are no error.
  v.push_back({"empty arrays, bytes after the message end",
               NrbfBytes()
                   .Header(1)
                   .Library(2, "Lib")
                   .Class(1, "Small", kSmallMembers, 2)
                   .Reference(3)
                   .Byte(0)
                   .Reference(4)
                   .Int32(1)
                   .Int32Array(3, {})
                   .BooleanArray(4, {})
                   .End()
                   .Byte(0xde)
                   .Byte(0xad)
                   .bytes,
               SmallObject("Lib", std::vector<std::int32_t>{}, false, std::vector<bool>{}, 1)});
  // Both members are arrays, with no inline value between them, so a single null record may cover
  // the two.
  const std::vector<Member> twoArrays = {{"a", 7, 8}, {"b", 7, 1}};
  NrbfObject twoNulls;
  twoNulls.className = "Pair";
  twoNulls.libraryName = "Lib";
  twoNulls.Add("a", NrbfInt32Array{});
  twoNulls.Add("b", NrbfBooleanArray{});
  // Record 13 holds its count in one byte. A count of 2 fills both members, so the reader has to
  // move on by the count, not by one member per record.
  v.push_back({"one null record for two members",
               NrbfBytes()
                   .Header(1)
                   .Library(2, "Lib")
                   .Class(1, "Pair", twoArrays, 2)
                   .Byte(13)
                   .Byte(2)
                   .End()
                   .bytes,
               twoNulls});
  // Record 14 means the same as 13 but holds the count in four bytes; reading only one would leave
  // three zero bytes to be taken for records.
  v.push_back({"the long null-run record",
               NrbfBytes()
                   .Header(1)
                   .Library(2, "Lib")
                   .Class(1, "Pair", twoArrays, 2)
                   .Byte(14)
                   .Int32(2)
                   .End()
                   .bytes,
               twoNulls});
  return v;
}

// The error is caught inside the loop, so one layout that fails to read is reported by its name
// and the others still run.
TEST(NrbfReader, FollowsTheFormatNotOneLayout) {
  for (const ValidLayout& c : ValidLayouts()) {
    SCOPED_TRACE(c.name);
    try {
      EXPECT_EQ(NrbfReader::Read(c.bytes), c.expected);
    } catch (const NrbfError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// A valid stream of the small class with every field at a known place for the cases below.
NrbfBytes SmallUpToClass(std::int32_t memberCount = 4) {
  // The class record is written field by field so that its count can disagree with the four
  // members that follow. The stream stops where the value of "ints" is due; callers append the
  // values or the fault they need.
  NrbfBytes b;
  b.Header(1).Library(2, "Lib");
  b.Byte(5).Int32(1).String("Small").Int32(memberCount);
  // The names come first, then all the binary types, then all the primitive types, so three passes
  // are needed rather than one per member.
  for (const Member& m : kSmallMembers) b.String(m.name);
  for (const Member& m : kSmallMembers) b.Byte(m.binaryType);
  for (const Member& m : kSmallMembers) b.Byte(m.primitiveType);
  return b.Int32(2);
}

// `messagePart` has to occur in the error text. It shows that the stream failed at the intended
// check and not at an earlier one, so rewording a message in the reader means changing it here
// too.
struct HostileCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* messagePart;
};

// Each stream is valid up to the field under test; a second fault placed earlier would be reported
// in its stead.
std::vector<HostileCase> HostileCases() {
  std::vector<HostileCase> v;
  v.push_back({"empty stream", {}, "ends inside the stream header"});
  v.push_back({"not a stream", NrbfBytes().Byte(0x7b).Byte(0x22).bytes, "not an NRBF stream"});
  v.push_back({"other version", NrbfBytes().Header(1, 2, 0).End().bytes, "version 2.0"});
  v.push_back({"no message end", NrbfBytes().Header(1).Library(2, "Lib").bytes, "no message end"});
  // The message gives the type in decimal: 0x42 is 66.
  v.push_back({"unknown record", NrbfBytes().Header(1).Byte(0x42).bytes, "record type 66"});
  v.push_back({"a second header", NrbfBytes().Header(1).Header(1).bytes, "record type 0"});
  // The three length bytes give 127 + 127 * 128 + 3 * 16384 = 65535, a well-formed length with no
  // characters behind it.
  v.push_back({"string length past the end",
               NrbfBytes().Header(1).Byte(12).Int32(2).Byte(0xff).Byte(0xff).Byte(0x03).bytes,
               "runs past the end"});
  // Four bytes carry 28 bits, which leaves 3 for the fifth, at most 0x07. With 0x7f it sets bits
  // above the 31st.
  v.push_back({"string length beyond 31 bits",
               NrbfBytes()
                   .Header(1)
                   .Byte(12)
                   .Int32(2)
                   .Byte(0xff)
                   .Byte(0xff)
                   .Byte(0xff)
                   .Byte(0xff)
                   .Byte(0x7f)
                   .bytes,
               "not a valid 31-bit varint"});
  v.push_back({"member count too large", SmallUpToClass(0x7fffffff).bytes, "does not fit"});
  v.push_back({"negative member count", SmallUpToClass(-1).bytes, "does not fit"});
  // 0x7fffffff elements of 4 bytes overflow a 32-bit product, so the fit has to be worked out
  // without wrapping.
  v.push_back({"array length too large",
               NrbfBytes().Header(1).Byte(15).Int32(3).Int32(0x7fffffff).Byte(8).Int32(0).bytes,
               "does not fit"});
  // The boundary case: two Int32 values need 8 bytes, and 4 + 3 = 7 follow.
  v.push_back({"array length just too large",
               NrbfBytes()
                   .Header(1)
                   .Byte(15)
                   .Int32(3)
                   .Int32(2)
                   .Byte(8)
                   .Int32(5)
                   .Byte(6)
                   .Byte(0)
                   .Byte(0)
                   .bytes,
               "does not fit"});
  v.push_back({"negative array length",
               NrbfBytes().Header(1).Byte(15).Int32(3).Int32(-1).Byte(1).End().bytes,
               "does not fit"});
  // No element follows the type byte, so this message appears only if the type is checked before
  // the room for the elements.
  v.push_back({"array of an unsupported type",
               NrbfBytes().Header(1).Byte(15).Int32(3).Int32(1).Byte(6).bytes, "primitive type 6"});
  v.push_back({"member of an unsupported kind",
               NrbfBytes().Header(1).Library(2, "L").Class(1, "C", {{"s", 1, 0}}, 2).bytes,
               "binary type 1"});
  // Object 99 can only be called missing once the whole stream is read, since a later record might
  // still define it.
  v.push_back(
      {"reference to a missing object",
       SmallUpToClass().Reference(3).Byte(1).Reference(99).Int32(0).Int32Array(3, {}).End().bytes,
       "refers to object 99, which is missing"});
  // Id 1 does exist, but it names the class record, so finding the id is not enough: its kind must
  // be checked as well.
  v.push_back({"reference to the root itself",
               SmallUpToClass().Reference(1).Byte(1).Null().Int32(0).End().bytes,
               "which is not an array"});
  v.push_back(
      {"reference to an array of the other type",
       SmallUpToClass().Reference(3).Byte(1).Null().Int32(0).BooleanArray(3, {1}).End().bytes,
       "refers to an array of Boolean"});
  // The two arrays are identical, yet the second is refused: ids must be unique even where the
  // choice between them would make no difference.
  v.push_back({"an object id used twice",
               SmallUpToClass()
                   .Reference(3)
                   .Byte(1)
                   .Null()
                   .Int32(0)
                   .Int32Array(3, {})
                   .Int32Array(3, {})
                   .End()
                   .bytes,
               "used twice"});
  v.push_back({"a library id used twice",
               NrbfBytes().Header(1).Library(2, "a").Library(2, "b").bytes, "defined twice"});
  v.push_back({"a record where a member value belongs", SmallUpToClass().Byte(6).bytes,
               "as the value of member 'ints'"});
  // The count is held against the members still to be filled, four here, before any is set to
  // null.
  v.push_back({"a null run longer than the members", SmallUpToClass().Byte(13).Byte(200).bytes,
               "null count 200"});
  v.push_back({"a null run of zero", SmallUpToClass().Byte(14).Int32(0).bytes, "null count 0"});
  // The first null would go to "ints" and the second to "flag", whose Boolean is stored inline and
  // can't be null.
  v.push_back({"a null run over a primitive member", SmallUpToClass().Byte(13).Byte(2).bytes,
               "covers the primitive member 'flag'"});
  v.push_back({"root missing", NrbfBytes().Header(5).Library(2, "L").End().bytes,
               "root object 5 is missing"});
  v.push_back({"root is an array", NrbfBytes().Header(3).Int32Array(3, {1}).End().bytes,
               "is an array, not a class"});
  v.push_back({"library missing",
               NrbfBytes().Header(1).Class(1, "C", {{"f", 0, 1}}, 8).Byte(1).End().bytes,
               "library 8 of class 'C' is missing"});
  return v;
}

// A case passes only if NrbfError is thrown and its text matches. An exception of another type
// isn't caught here and fails the test.
TEST(NrbfReader, RejectsBrokenStreamsWithAClearMessage) {
  for (const HostileCase& c : HostileCases()) {
    SCOPED_TRACE(c.name);
    try {
      NrbfReader::Read(c.bytes);
      ADD_FAILURE() << "read without error";
    } catch (const NrbfError& e) {
      EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
    }
  }
}

TEST(NrbfReader, EveryTruncationOfAReferenceFileFails) {
  for (const char* file : kGoldenFiles) {
    const std::vector<std::uint8_t> golden = test::ReadFixture(file);
    // The loop stops short of the full size, so the longest cut lacks just the last byte, and even
    // that must fail. Passing a pointer and a length cuts the stream without copying it.
    for (std::size_t n = 0; n < golden.size(); ++n) {
      SCOPED_TRACE(std::string(file) + " cut to " + std::to_string(n) + " bytes");
      EXPECT_THROW(NrbfReader::Read(golden.data(), n), NrbfError);
    }
  }
}

// Overwrites the 4 bytes at `at` with `value`, little-endian.
std::vector<std::uint8_t> WithInt32At(std::vector<std::uint8_t> bytes, std::size_t at,
                                      std::int32_t value) {
  // The value turns unsigned before the shift, so a negative one gives its plain bit pattern: -1
  // becomes four bytes of 0xff. `bytes` is a copy, which leaves the caller's data as it was.
  for (int k = 0; k < 4; ++k)
    bytes[at + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * k));
  return bytes;
}

TEST(NrbfReader, LengthFieldsOfAReferenceFileThatDoNotFitAreRefusedBeforeReading) {
  const std::vector<std::uint8_t> golden = test::ReadFixture("nrbf/fresh2.sav");
  // fresh2: the class record's member count follows the 26-byte class name; the first array
  // record (id 3) carries its length right after its id.
  const std::string className = "PlayerDataForSerialization";
  const auto nameAt = std::search(golden.begin(), golden.end(), className.begin(), className.end());
  // A failed search returns end(), and the offset made from it would lie outside the data, so the
  // test has to stop here.
  ASSERT_NE(nameAt, golden.end());
  const std::size_t memberCountAt = static_cast<std::size_t>(nameAt - golden.begin()) + 26;
  // Record type 15 and then id 3 as four little-endian bytes: five bytes in all, which is why the
  // length sits 5 past the match.
  const std::uint8_t arrayStart[] = {15, 3, 0, 0, 0};
  const auto arrayAt =
      std::search(golden.begin(), golden.end(), std::begin(arrayStart), std::end(arrayStart));
  ASSERT_NE(arrayAt, golden.end());
  const std::size_t arrayLengthAt = static_cast<std::size_t>(arrayAt - golden.begin()) + 5;

  // The values fail in different ways. Two are negative; 0x40000000 times 4 bytes is 2^32, which
  // wraps to 0 in 32 bits and would then seem to fit; 0x01000000 overflows nothing and is merely
  // larger than the file.
  for (std::int32_t value : {0x7fffffff, -1, INT32_MIN, 0x40000000, 0x01000000}) {
    for (std::size_t at : {memberCountAt, arrayLengthAt}) {
      SCOPED_TRACE("value " + std::to_string(value) + " at byte " + std::to_string(at));
      try {
        NrbfReader::Read(WithInt32At(golden, at, value));
        ADD_FAILURE() << "read without error";
      } catch (const NrbfError& e) {
        EXPECT_NE(std::string(e.what()).find("does not fit"), std::string::npos) << e.what();
      }
    }
  }
  // The library name's one-byte length, turned into the start of a longer varint.
  for (std::uint8_t b : {0xff, 0x80, 0x7f}) {
    std::vector<std::uint8_t> bytes = golden;
    bytes[21] = b;
    EXPECT_THROW(NrbfReader::Read(bytes), NrbfError) << int(b);
  }
}

TEST(NrbfReader, AnySingleByteChangeEitherReadsOrFailsCleanly) {
  for (const char* file : kGoldenFiles) {
    const std::vector<std::uint8_t> golden = test::ReadFixture(file);
    // Each try starts from a fresh copy, so exactly one position is touched. Where the new value
    // equals the old one the file is unchanged, which does no harm because a successful read is
    // accepted too.
    for (std::size_t at = 0; at < golden.size(); ++at) {
      for (std::uint8_t value : {0x00, 0x01, 0x0b, 0x7f, 0x80, 0xff}) {
        std::vector<std::uint8_t> bytes = golden;
        bytes[at] = value;
        // NrbfError is caught first and accepted. Any other standard exception, such as the one
        // from an oversized allocation, lands in the second handler and is reported with the file,
        // position and value that caused it.
        try {
          NrbfReader::Read(bytes);
        } catch (const NrbfError&) {
        } catch (const std::exception& e) {
          ADD_FAILURE() << file << " byte " << at << " = " << int(value) << ": " << e.what();
        }
      }
    }
  }
}

}  // namespace
}  // namespace camins
