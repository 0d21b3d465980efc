// The MS-NRBF writer lays out a stream exactly as the reference serializer does: its own files
// come back byte for byte, and every member kind is written as the format says.
#include <gtest/gtest.h>

#include "engine/formats/NrbfReader.h"
#include "engine/formats/NrbfWriter.h"
#include "support/Fixtures.h"
#include "support/NrbfBytes.h"

namespace camins {
namespace {

TEST(NrbfWriter, WritesTheReferenceFilesBackByteForByte) {
  for (const char* file : {"nrbf/fresh2.sav", "nrbf/played3.sav", "nrbf/nulls.sav"}) {
    SCOPED_TRACE(file);
    const std::vector<std::uint8_t> golden = test::ReadFixture(file);
    EXPECT_EQ(NrbfWriter::Write(NrbfReader::Read(golden)), golden);
  }
}

TEST(NrbfWriter, NumbersArraysInMemberOrderSkippingNulls) {
  NrbfObject o;
  o.className = "Mixed";
  o.libraryName = std::string(300, 'n');
  o.Add("none", NrbfInt32Array{});
  o.Add("count", std::int32_t{-2});
  o.Add("bools", NrbfBooleanArray{std::vector<bool>{true, false}});
  o.Add("on", true);
  o.Add("empty", NrbfInt32Array{std::vector<std::int32_t>{}});

  const std::vector<std::uint8_t> expected =
      test::NrbfBytes()
          .Header(1)
          .Library(2, std::string(300, 'n'))
          .Class(1, "Mixed",
                 {{"none", 7, 8}, {"count", 0, 8}, {"bools", 7, 1}, {"on", 0, 1}, {"empty", 7, 8}},
                 2)
          .Null()
          .Int32(-2)
          .Reference(3)
          .Byte(1)
          .Reference(4)
          .BooleanArray(3, {1, 0})
          .Int32Array(4, {})
          .End()
          .bytes;
  const std::vector<std::uint8_t> written = NrbfWriter::Write(o);
  EXPECT_EQ(written, expected);
  EXPECT_EQ(NrbfReader::Read(written), o);
}

}  // namespace
}  // namespace camins
