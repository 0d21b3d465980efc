// The user settings: the completion threshold of a quiz point and the four values that are stored
// in the progress record (time limit, sounds, replay control, tutorial flags).
#pragma once

#include "engine/core/Component.h"
#include "state/NullableArray.h"

namespace camins {

// A component on the game master's object, so it lives as long as the game master.
class Settings : public Component {
 public:
  // Fraction of a quiz's questions to answer right for its quiz point to count as passed.
  float PercentToCompleteQuizPoint = 0.5f;
  bool timeLimit = true;
  bool soundON = true;
  bool repeatSound = true;
  NullableArray<bool> tutorialsEnd = std::vector<bool>{false};

  bool TimeLimit() const { return timeLimit; }
  void TimeLimit(bool value) { timeLimit = value; }
  bool Sound() const { return soundON; }
  void Sound(bool value) { soundON = value; }
  bool RepeatSound() const { return repeatSound; }
  void RepeatSound(bool value) { repeatSound = value; }

  // Every tutorial counts as not finished again; an absent flag array stays absent.
  void ResetTutorials();
};

}  // namespace camins
