// Flattening the score table for the save file and back, with the exact errors that the load's
// catch line reports.
#include <gtest/gtest.h>

#include "engine/base/GameError.h"
#include "state/PlayerData.h"
#include "state/PlayerDataForSerialization.h"

namespace camins {
namespace {

using Rows = std::vector<std::vector<std::int32_t>>;
using Flat = std::vector<std::int32_t>;
using PDFS = PlayerDataForSerialization;

// One text serves every length error, and the load's log line carries it, so it is compared in
// full.
const char* const kLengthMessage =
    "The length of the flattened array does not match the specified dimensions.";

// Two modules of 22 quiz points whose rows are (3, 0, ...) and (0, 5, ...).
Rows TwoModuleScores() {
  // Flattened, the 3 lands at 0 and the 5 at 22 + 1 = 23. Swapped rows or columns would move at
  // least one of them.
  Rows rows(2, std::vector<std::int32_t>(22, 0));
  rows[0][0] = 3;
  rows[1][1] = 5;
  return rows;
}

TEST(FlattenArray, JoinsRowsOfAnyLengthInRowOrder) {
  // Rows need not be equally long, and an empty one adds nothing. The lengths are not stored, so
  // only equal rows can be cut back again.
  EXPECT_EQ(PDFS::FlattenArray(Rows{{1, 2}, {}, {3}, {4, 5, 6}}), (Flat{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(PDFS::FlattenArray(Rows{}), Flat{});
  const Flat flat = PDFS::FlattenArray(TwoModuleScores());
  ASSERT_EQ(flat.size(), 44u);
  EXPECT_EQ(flat[0], 3);
  EXPECT_EQ(flat[23], 5);  // module 1's row sits at 22..43
}

// A missing table is an error, unlike an empty one, which flattens to an empty array.
TEST(FlattenArray, NoArrayIsAnArgumentNullError) {
  try {
    PDFS::FlattenArray(std::nullopt);
    ADD_FAILURE() << "no error";
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "twoDimArray");
    EXPECT_EQ(std::string(e.what()), "Value cannot be null. (Parameter 'twoDimArray')");
  }
}

TEST(UnflattenArray, CutsRowsAndIgnoresSurplusValues) {
  struct Case {
    Flat flat;
    std::int32_t first, second;
    Rows rows;
  };
  // first is the number of rows and second their length. Seven values cut as 3 x 2 use six and
  // drop the 7. Zero rows give an empty table whatever the length, and 2 x 0 gives two empty rows.
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6}, 2, 3, {{1, 2, 3}, {4, 5, 6}}},
      {{1, 2, 3, 4, 5, 6, 7}, 3, 2, {{1, 2}, {3, 4}, {5, 6}}},
      {{1, 2, 3}, 0, 22, {}},
      {{}, 0, 0, {}},
      {{}, 2, 0, {{}, {}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PDFS::UnflattenArray(c.flat, c.first, c.second), c.rows)
        << c.first << "x" << c.second;
  }
  EXPECT_EQ(PDFS::UnflattenArray(PDFS::FlattenArray(TwoModuleScores()), 2, 22), TwoModuleScores());
}

TEST(UnflattenArray, RefusesNoArrayAndAShortOne) {
  try {
    PDFS::UnflattenArray(std::nullopt, 1, 22);
    ADD_FAILURE() << "no error";
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "flattenedArray");
  }
  // With 44 values, 3 x 22 needs 66 and 1 x 45 is one too many. The last pair guards the
  // multiplication: in 32 bits the product would wrap round to 1, which 44 values would seem to
  // satisfy.
  for (auto [first, second] : {std::pair{3, 22}, {1, 45}, {0x7fffffff, 0x7fffffff}}) {
    try {
      PDFS::UnflattenArray(Flat(44, 0), first, second);
      ADD_FAILURE() << "no error for " << first << "x" << second;
    } catch (const ArgumentNullError&) {
      // The null error is caught first, so that it cannot pass for the length error expected here.
      ADD_FAILURE() << "wrong error";
    } catch (const ArgumentError& e) {
      EXPECT_EQ(std::string(e.what()), kLengthMessage);
    }
  }
  // -1 * 22 is -22, which a mere "too short" comparison would let through, so negative sizes need
  // a refusal of their own.
  EXPECT_THROW(PDFS::UnflattenArray(Flat(44, 0), -1, 22), ArgumentError);
}

TEST(PlayerDataForSerialization, TakesOverEveryMemberAndFlattensTheScores) {
  PlayerData data;
  data.playerPoint = Flat{4, -1};
  data.nCorrectAnswers = TwoModuleScores();
  data.haveProgress = std::vector<bool>{true, false};
  data.timeLimit = false;
  // soundON differs from both of its neighbours, so taking it from the wrong member would show.
  data.soundON = true;
  data.repeatSound = false;
  // Missing tutorials are carried over as missing. Of the optional arrays shown here, only the
  // scores raise an error, as noScores proves below.
  data.tutorialsEnd = std::nullopt;
  const PDFS stored(data);
  EXPECT_EQ(stored.playerPoint, data.playerPoint);
  EXPECT_EQ(stored.nCorrectAnswers, PDFS::FlattenArray(data.nCorrectAnswers));
  EXPECT_EQ(stored.haveProgress, data.haveProgress);
  EXPECT_FALSE(stored.timeLimit);
  EXPECT_TRUE(stored.soundON);
  EXPECT_FALSE(stored.repeatSound);
  EXPECT_EQ(stored.tutorialsEnd, std::nullopt);

  PlayerData noScores;
  // The constructor flattens the scores, so a record that never received any cannot be turned into
  // a stored one.
  EXPECT_THROW(PDFS{noScores}, ArgumentNullError);
}

}  // namespace
}  // namespace camins
