// Filling the in-memory progress record from the stored one: the round trip of a save, a file
// with more rows than modules, and the order in which a failure leaves the record.
#include <gtest/gtest.h>

#include "engine/base/GameError.h"
#include "state/PlayerData.h"

namespace camins {
namespace {

using Rows = std::vector<std::vector<std::int32_t>>;

// Two of the settings are off although a new record has them on, so a load that forgot to take
// them over would not compare equal.
PlayerData TwoModules() {
  PlayerData d;
  d.playerPoint = std::vector<std::int32_t>{2, -1};
  d.nCorrectAnswers = Rows(2, std::vector<std::int32_t>(22, 0));
  (*d.nCorrectAnswers)[0][0] = 3;
  (*d.nCorrectAnswers)[1][1] = 5;
  d.haveProgress = std::vector<bool>{true, false};
  d.timeLimit = false;
  d.soundON = false;
  d.repeatSound = true;
  d.tutorialsEnd = std::vector<bool>{true, false};
  return d;
}

TEST(PlayerData, NewRecordHasSettingsOnAndNoArrays) {
  const PlayerData d;
  EXPECT_TRUE(d.timeLimit);
  EXPECT_TRUE(d.soundON);
  EXPECT_TRUE(d.repeatSound);
  // Each array is an optional, which converts to false as long as nothing was assigned.
  EXPECT_FALSE(d.playerPoint || d.nCorrectAnswers || d.haveProgress || d.tutorialsEnd);
}

TEST(PlayerData, SetGivesBackTheSavedRecord) {
  const PlayerData saved = TwoModules();
  PlayerData loaded;
  // The stored form has no row lengths, so the caller supplies them: 2 modules of 22 points, 44
  // values in all.
  loaded.set(PlayerDataForSerialization(saved), 2, 22);
  EXPECT_EQ(loaded, saved);
}

TEST(PlayerData, SetWithFewerModulesKeepsTheFirstRows) {
  PlayerData loaded;
  // One module needs 22 of the 44 values. The surplus is ignored and is not an error.
  loaded.set(PlayerDataForSerialization(TwoModules()), 1, 22);
  ASSERT_EQ(loaded.nCorrectAnswers->size(), 1u);
  EXPECT_EQ((*loaded.nCorrectAnswers)[0], (*TwoModules().nCorrectAnswers)[0]);
}

// Three modules need 66 scores and the file has 44, so cutting the rows fails. The positions were
// assigned before that step and stay, so a caller that catches the error holds a half-filled
// record.
TEST(PlayerData, SetWithMoreModulesFailsAfterTakingOverThePositions) {
  PlayerData before;
  before.nCorrectAnswers = Rows{{9}};
  before.haveProgress = std::vector<bool>{false};
  PlayerData loaded = before;
  try {
    loaded.set(PlayerDataForSerialization(TwoModules()), 3, 22);
    ADD_FAILURE() << "no error";
  } catch (const ArgumentError& e) {
    EXPECT_EQ(std::string(e.what()),
              "The length of the flattened array does not match the specified dimensions.");
  }
  EXPECT_EQ(loaded.playerPoint, TwoModules().playerPoint);
  // Built from the old record with only the positions replaced, so the comparison fails if the
  // flags, the scores or the settings were touched before the error.
  PlayerData expected = before;
  expected.playerPoint = TwoModules().playerPoint;
  EXPECT_EQ(loaded, expected);
}

}  // namespace
}  // namespace camins
