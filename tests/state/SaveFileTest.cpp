// The save file: the reference files both ways, members taken by name, a wrong class refused, and
// the catch lines of saving and loading, with a failed save keeping the previous file readable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/formats/NrbfError.h"
#include "state/PlayerDataJson.h"
#include "state/SaveFile.h"
#include "support/FaultyFileWriter.h"
#include "support/Fixtures.h"
#include "support/NrbfBytes.h"

namespace camins {
namespace {

using Step = test::FaultyFileWriter::Step;
using Bytes = std::vector<std::uint8_t>;

// Each name stands for a pair in the nrbf fixtures folder: a .sav stream and a .json text that
// describes the same record.
const char* const kGoldenNames[] = {"fresh2", "played3", "nulls"};
// The name is 65 characters long, so in the stream it follows a single length byte of 65.
const std::string kGoldenLibrary =
    "QuizOracle, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::string GoldenJson(const std::string& name) {
  // The final line breaks go because the test compares ToJson's text character for character, and
  // a newline at the end of the fixture would fail it.
  std::string text = test::ReadFixtureText("nrbf/" + name + ".json");
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The golden stream as Camins writes it: only the library name and its length byte differ.
Bytes WithCaminsLibrary(const Bytes& golden) {
  const std::string ours = SaveFile::kLibraryName;
  // The search looks for the length byte together with the name, so that both are cut out and
  // replaced as one piece. One byte is enough as long as each name stays below 128 characters;
  // from there on the format spreads a string's length over several bytes.
  Bytes prefixed = {static_cast<std::uint8_t>(kGoldenLibrary.size())};
  prefixed.insert(prefixed.end(), kGoldenLibrary.begin(), kGoldenLibrary.end());
  const auto at = std::search(golden.begin(), golden.end(), prefixed.begin(), prefixed.end());
  EXPECT_NE(at, golden.end());
  Bytes out(golden.begin(), at);
  out.push_back(static_cast<std::uint8_t>(ours.size()));
  out.insert(out.end(), ours.begin(), ours.end());
  out.insert(out.end(), at + static_cast<std::ptrdiff_t>(prefixed.size()), golden.end());
  return out;
}

// Each fixture is checked three ways: the stream decodes to the record its JSON gives, that
// decoded record prints the same JSON text, and the JSON's record encodes to the golden bytes. The
// last comparison covers the whole stream, so a change in member order, object ids or array
// placement fails here even if the result could still be decoded.
TEST(SaveFile, ReferenceFilesReadToTheirJsonAndJsonWritesThem) {
  for (const char* name : kGoldenNames) {
    SCOPED_TRACE(name);
    const Bytes golden = test::ReadFixture(std::string("nrbf/") + name + ".sav");
    const PlayerDataForSerialization fromJson = PlayerDataJson::FromJson(GoldenJson(name));
    EXPECT_EQ(SaveFile::Decode(golden), fromJson);
    EXPECT_EQ(PlayerDataJson::ToJson(SaveFile::Decode(golden)), GoldenJson(name));
    EXPECT_EQ(SaveFile::Encode(fromJson), WithCaminsLibrary(golden));
  }
}

TEST(SaveFile, TakesMembersByNameWhateverTheirOrder) {
  using test::NrbfBytes;
  // Values follow the order in which the class lists its members: tutorialsEnd is null, soundON 1,
  // playerPoint points to array 5, repeatSound 0, haveProgress points to array 3, nCorrectAnswers
  // to array 4, and timeLimit is 1. The arrays then come as 4, 3, 5, so a reader that pairs them
  // by position instead of by id gets the wrong contents.
  const Bytes bytes = NrbfBytes()
                          .Header(1)
                          .Library(2, "SomeOtherLibrary")
                          .Class(1, "PlayerDataForSerialization",
                                 {{"tutorialsEnd", 7, 1},
                                  {"soundON", 0, 1},
                                  {"playerPoint", 7, 8},
                                  {"repeatSound", 0, 1},
                                  {"haveProgress", 7, 1},
                                  {"nCorrectAnswers", 7, 8},
                                  {"timeLimit", 0, 1}},
                                 2)
                          .Null()
                          .Byte(1)
                          .Reference(5)
                          .Byte(0)
                          .Reference(3)
                          .Reference(4)
                          .Byte(1)
                          .Int32Array(4, {1, 2})
                          .BooleanArray(3, {1})
                          .Int32Array(5, {6})
                          .End()
                          .bytes;
  PlayerDataForSerialization expected;
  expected.playerPoint = std::vector<std::int32_t>{6};
  expected.nCorrectAnswers = std::vector<std::int32_t>{1, 2};
  expected.haveProgress = std::vector<bool>{true};
  expected.timeLimit = true;
  expected.soundON = true;
  expected.repeatSound = false;
  // A null reference must come back as an absent value, which differs from an empty list.
  expected.tutorialsEnd = std::nullopt;
  EXPECT_EQ(SaveFile::Decode(bytes), expected);
}

TEST(SaveFile, RefusesAnotherClassOrMissingAndMistypedMembers) {
  Bytes renamed = test::ReadFixture("nrbf/fresh2.sav");
  const std::string className = "PlayerDataForSerialization";
  // The class name has 26 letters, so offset 25 is its last one. Overwriting one letter keeps the
  // length, and with it the length byte and everything after it valid; the name is then the only
  // thing to refuse.
  auto at = std::search(renamed.begin(), renamed.end(), className.begin(), className.end());
  ASSERT_NE(at, renamed.end());
  *(at + 25) = 'X';
  // The exception is caught by hand because its text is compared too; without ADD_FAILURE a Decode
  // that accepts the stream would pass unnoticed.
  try {
    SaveFile::Decode(renamed);
    ADD_FAILURE() << "no error";
  } catch (const NrbfError& e) {
    EXPECT_EQ(
        std::string(e.what()),
        "the stream holds a 'PlayerDataForSerializatioX', not a 'PlayerDataForSerialization'");
  }

  using test::NrbfBytes;
  // The list leaves out tutorialsEnd. The stream built from it is otherwise complete, with three
  // nulls for the arrays and three bytes for the switches, so the absent member is what must be
  // refused.
  const std::vector<NrbfBytes::Member> sixMembers = {
      {"playerPoint", 7, 8}, {"nCorrectAnswers", 7, 8}, {"haveProgress", 7, 1},
      {"timeLimit", 0, 1},   {"soundON", 0, 1},         {"repeatSound", 0, 1}};
  const Bytes missing = NrbfBytes()
                            .Header(1)
                            .Library(2, "L")
                            .Class(1, className, sixMembers, 2)
                            .Null()
                            .Null()
                            .Null()
                            .Byte(1)
                            .Byte(1)
                            .Byte(1)
                            .End()
                            .bytes;
  EXPECT_THROW(SaveFile::Decode(missing), NrbfError);
  // The seventh member is added back here, leaving the element type of haveProgress as the one
  // difference from a good class. Its value is null, so the refusal has to come from the declared
  // type and not from the contents of an array.
  auto mistypedMembers = sixMembers;
  mistypedMembers[2].primitiveType = 8;  // haveProgress as Int32
  mistypedMembers.push_back({"tutorialsEnd", 7, 1});
  const Bytes mistyped = NrbfBytes()
                             .Header(1)
                             .Library(2, "L")
                             .Class(1, className, mistypedMembers, 2)
                             .Null()
                             .Null()
                             .Null()
                             .Byte(1)
                             .Byte(1)
                             .Byte(1)
                             .Null()
                             .End()
                             .bytes;
  EXPECT_THROW(SaveFile::Decode(mistyped), NrbfError);
}

// Builds a record whose contents follow from the seed, so that two seeds give records that compare
// unequal. Record(3, 4) has playerPoint {4, 4, 4}, three rows of 22 fives, and haveProgress true
// three times because 4 is even.
PlayerData Record(std::int32_t modules, std::int32_t seed) {
  PlayerData d;
  d.playerPoint = std::vector<std::int32_t>(static_cast<std::size_t>(modules), seed);
  d.nCorrectAnswers = std::vector<std::vector<std::int32_t>>(
      static_cast<std::size_t>(modules), std::vector<std::int32_t>(22, seed + 1));
  d.haveProgress = std::vector<bool>(static_cast<std::size_t>(modules), seed % 2 == 0);
  d.timeLimit = false;
  d.soundON = false;
  d.repeatSound = false;
  d.tutorialsEnd = std::vector<bool>{true};
  return d;
}

// The stored answers are one flat array, so the caller has to give the rows and columns to cut it
// into; modules must match the count the record was saved with.
PlayerData Load(const std::string& path, std::int32_t modules) {
  PlayerData d;
  EXPECT_TRUE(SaveFile().DeserealizeDATA(path, d, modules, 22));
  return d;
}

TEST(SaveFile, SavingTwiceAndAShorterRecordReadBack) {
  test::TempDir dir;
  const std::string path = dir.File("data.sav");
  SaveFile file;
  ASSERT_TRUE(file.Serialize(path, Record(3, 4)));
  ASSERT_TRUE(file.Serialize(path, Record(3, 4)));
  EXPECT_EQ(Load(path, 3), Record(3, 4));
  // One module replaces three, so the new stream is shorter than the file it overwrites.
  ASSERT_TRUE(file.Serialize(path, Record(1, 7)));
  EXPECT_EQ(Load(path, 1), Record(1, 7));
  // The exact size shows that no tail of the longer record is left behind the new one, which
  // reading back alone might not reveal.
  EXPECT_EQ(std::filesystem::file_size(path),
            SaveFile::Encode(PlayerDataForSerialization(Record(1, 7))).size());
}

TEST(SaveFile, AFailedSaveIsLoggedAndKeepsThePreviousFileReadable) {
  for (Step step : {Step::Open, Step::Write, Step::Sync, Step::Close, Step::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    test::TempDir dir;
    const std::string path = dir.File("data.sav");
    // A good save with the ordinary writer comes first, so there is a previous file to lose.
    ASSERT_TRUE(SaveFile().Serialize(path, Record(2, 1)));

    test::FaultyFileWriter faulty(step);
    // The capture starts after the good save and must then hold exactly one line, the one from the
    // failing save.
    LogCapture log;
    EXPECT_FALSE(SaveFile(faulty).Serialize(path, Record(2, 6)));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{std::string("Serialize catch: ") +
                                                     test::FaultyFileWriter::Message()});
    // Seed 1 was saved and seed 6 failed, so reading seed 1 proves that the old contents are still
    // whole. This matters most for Step::Write, where half of the new bytes had already been
    // written.
    EXPECT_EQ(Load(path, 2), Record(2, 1));
    EXPECT_TRUE(AtomicFile::TemporaryFilesOf(path).empty());
  }
}

TEST(SaveFile, SaveFailuresOfTheRecordAndTheFolderAreLogged) {
  test::TempDir dir;
  LogCapture log;
  const std::string nowhere = dir.File("no-folder/data.sav");
  EXPECT_FALSE(SaveFile().Serialize(nowhere, Record(1, 0)));
  EXPECT_FALSE(SaveFile().Serialize(dir.File("data.sav"), PlayerData()));
  ASSERT_EQ(log.Errors().size(), 2u);
  // The temporary file's name ends in hexadecimal digits that the test cannot know, hence a
  // pattern instead of an exact line.
  EXPECT_THAT(log.Errors()[0],
              testing::MatchesRegex("Serialize catch: cannot open " + nowhere +
                                    "\\.tmp-[0-9a-f]+: No such file or directory"));
  EXPECT_EQ(log.Errors()[1], "Serialize catch: Value cannot be null. (Parameter 'twoDimArray')");
  // The refused record must not leave an empty or partial file under the final name.
  EXPECT_FALSE(std::filesystem::exists(dir.File("data.sav")));
}

TEST(SaveFile, LoadFailuresAreLoggedAndNotThrown) {
  test::TempDir dir;
  ASSERT_TRUE(SaveFile().Serialize(dir.File("two.sav"), Record(2, 3)));
  Bytes cut = SaveFile::Encode(PlayerDataForSerialization(Record(2, 3)));
  // The answers array still announces 2 x 22 = 44 values, but with 30 bytes gone from the end the
  // stream is too short for them. The length has to be checked against what remains before the
  // values are read.
  cut.resize(cut.size() - 30);
  test::WriteBytes(dir.File("cut.sav"), cut);
  // One byte above the limit, 1048576 + 1 = 1048577, is the smallest size that must be refused.
  test::WriteBytes(dir.File("big.sav"), Bytes(SaveFile::kMaxFileBytes + 1, 0));

  struct Case {
    std::string path;
    std::int32_t modules;
    std::string line;
  };
  // The second case asks for 3 x 22 = 66 answers from a file that holds 44; the third reads a
  // valid file whose answers are null, which cannot be cut into rows.
  const Case cases[] = {
      {dir.File("absent.sav"), 2,
       "DeserealizeDATA catch: cannot open " + dir.File("absent.sav") +
           ": No such file or directory"},
      {dir.File("two.sav"), 3,
       "DeserealizeDATA catch: The length of the flattened array does not match the specified "
       "dimensions."},
      {test::FixturePath("nrbf/nulls.sav"), 1,
       "DeserealizeDATA catch: Value cannot be null. (Parameter 'flattenedArray')"},
      {dir.File("cut.sav"), 2,
       "DeserealizeDATA catch: length 44 of array 4 does not fit the rest of the stream"},
      {dir.File("big.sav"), 2,
       "DeserealizeDATA catch: cannot read " + dir.File("big.sav") +
           ": 1048577 bytes is more "
           "than the 1048576 allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A new capture for each case keeps one case's line out of the next comparison.
    LogCapture log;
    PlayerData untouched;
    EXPECT_FALSE(SaveFile().DeserealizeDATA(c.path, untouched, c.modules, 22));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{c.line});
  }
}

TEST(SaveFile, LoadHandsTheStoredRecordToTheCaller) {
  test::TempDir dir;
  ASSERT_TRUE(SaveFile().Serialize(dir.File("data.sav"), Record(2, 3)));
  LogCapture log;
  PlayerDataForSerialization seen;
  // This overload passes the record on as stored, with the answers still flat, and needs no
  // dimensions from the caller.
  EXPECT_TRUE(SaveFile().DeserealizeDATA(
      dir.File("data.sav"), [&](const PlayerDataForSerialization& stored) { seen = stored; }));
  EXPECT_EQ(seen, PlayerDataForSerialization(Record(2, 3)));
  // An exception from the caller's own function counts as a failed load: it is caught, logged with
  // the same prefix, and turned into false.
  EXPECT_FALSE(SaveFile().DeserealizeDATA(
      dir.File("data.sav"), [](const auto&) { throw std::runtime_error("rows do not fit"); }));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"DeserealizeDATA catch: rows do not fit"});
}

}  // namespace
}  // namespace camins
