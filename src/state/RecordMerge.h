// Two copies of one pupil's progress made one, so that nothing either holds is lost: the copy a
// tablet kept and the one the classroom server has, or two tablets' copies of one pupil.
#pragma once

#include <cstdint>

#include "state/PlayerDataForSerialization.h"

namespace camins {

// A stored record with the wall-clock second it was saved at, which decides the newer copy.
struct StampedRecord {
  PlayerDataForSerialization data;
  std::int64_t savedAt = 0;

  bool operator==(const StampedRecord&) const = default;
};

class RecordMerge {
 public:
  // Per quiz point the best score (a point's passed and perfect marks follow from its score, so
  // they are kept too); a module has progress when either copy has; the traveller's position and
  // the settings are the newer copy's, except a position the newer copy never recorded (-1).
  // Arrays of different lengths give the longer one; on equal times `a` counts as the newer.
  static StampedRecord Merge(const StampedRecord& a, const StampedRecord& b);
  // The record with one module as a fresh record has it (no progress, no position, no scores),
  // so that a reset of it elsewhere is not undone by merging; `mQuizPoints` per module.
  static void ForgetModule(PlayerDataForSerialization& data, std::int32_t module,
                           std::int32_t mQuizPoints);
};

}  // namespace camins
