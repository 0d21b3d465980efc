// Filling the in-memory progress record from its stored form.
#include "state/PlayerData.h"

namespace camins {

// The score table ends up present whatever the record held, since an absent stored list throws
// instead of being taken over.
void PlayerData::set(const PlayerDataForSerialization& dataForSerialization,
                     std::int32_t modulosCount, std::int32_t mQuizPoints) {
  playerPoint = dataForSerialization.playerPoint;
  // The flat list carries no shape, so the caller's counts supply it: with mQuizPoints 3, module 1
  // gets values 3 to 5.
  nCorrectAnswers = PlayerDataForSerialization::UnflattenArray(dataForSerialization.nCorrectAnswers,
                                                               modulosCount, mQuizPoints);
  haveProgress = dataForSerialization.haveProgress;
  timeLimit = dataForSerialization.timeLimit;
  soundON = dataForSerialization.soundON;
  repeatSound = dataForSerialization.repeatSound;
  tutorialsEnd = dataForSerialization.tutorialsEnd;
}

}  // namespace camins
