// The user settings' defaults, their properties and the tutorial reset.
#include <gtest/gtest.h>

#include "state/Settings.h"

namespace camins {
namespace {

// A Settings object is made on its own here, without a game object or an engine. The tutorial list
// starts with a single unset flag, neither empty nor null.
TEST(Settings, Defaults) {
  const Settings s;
  EXPECT_FLOAT_EQ(s.PercentToCompleteQuizPoint, 0.5f);
  EXPECT_TRUE(s.timeLimit);
  EXPECT_TRUE(s.soundON);
  EXPECT_TRUE(s.repeatSound);
  EXPECT_EQ(s.tutorialsEnd, std::vector<bool>{false});
}

TEST(Settings, PropertiesReadAndWriteTheirOwnField) {
  Settings s;
  s.TimeLimit(false);
  EXPECT_FALSE(s.timeLimit);
  EXPECT_TRUE(s.soundON && s.repeatSound);
  s.Sound(false);
  EXPECT_FALSE(s.soundON);
  EXPECT_TRUE(s.repeatSound);
  s.RepeatSound(false);
  EXPECT_FALSE(s.repeatSound);
  // The fields are now written directly to test the readers. Sound stays false while the other two
  // are true, so a reader returning the wrong field shows up.
  s.repeatSound = true;
  s.timeLimit = true;
  EXPECT_TRUE(s.RepeatSound());
  EXPECT_TRUE(s.TimeLimit());
  EXPECT_FALSE(s.Sound());
}

TEST(Settings, ResetTutorialsClearsEveryFlag) {
  Settings s;
  s.tutorialsEnd = std::vector<bool>{true, false, true};
  s.ResetTutorials();
  EXPECT_EQ(s.tutorialsEnd, (std::vector<bool>{false, false, false}));
  // A reset keeps the list's length, and it must not turn a null list into an empty one.
  s.tutorialsEnd = std::nullopt;
  s.ResetTutorials();
  EXPECT_EQ(s.tutorialsEnd, std::nullopt);
}

}  // namespace
}  // namespace camins
