// The pupil's progress in memory: per module the traveller's quiz point, the best score of every
// quiz point and whether it has progress; plus the stored copy of the user settings.
#pragma once

#include <cstdint>
#include <vector>

#include "state/NullableArray.h"
#include "state/PlayerDataForSerialization.h"

namespace camins {

class PlayerData {
 public:
  // Per module; -1 while no position is recorded.
  NullableArray<std::int32_t> playerPoint;
  // Per module, per quiz point: the best number of right answers.
  NullableArray<std::vector<std::int32_t>> nCorrectAnswers;
  NullableArray<bool> haveProgress;
  // A transfer area for the settings: copied in before a save and out after a load.
  bool timeLimit = true;
  bool soundON = true;
  bool repeatSound = true;
  NullableArray<bool> tutorialsEnd;

  // Takes over the stored record. The score table is unflattened right after playerPoint, so
  // an error there (which reaches the caller) leaves the later members as they were.
  void set(const PlayerDataForSerialization& dataForSerialization, std::int32_t modulosCount,
           std::int32_t mQuizPoints);

  bool operator==(const PlayerData&) const = default;
};

}  // namespace camins
