// The stored form of the progress record: the same members as PlayerData with the score table
// flattened row after row, which is what the save file holds.
#pragma once

#include <cstdint>
#include <vector>

#include "state/NullableArray.h"

namespace camins {

class PlayerData;

class PlayerDataForSerialization {
 public:
  NullableArray<std::int32_t> playerPoint;
  NullableArray<std::int32_t> nCorrectAnswers;
  NullableArray<bool> haveProgress;
  bool timeLimit = false;
  bool soundON = false;
  bool repeatSound = false;
  NullableArray<bool> tutorialsEnd;

  PlayerDataForSerialization() = default;
  // Every member as it is, the score rows joined with FlattenArray (ArgumentNullError when the
  // record has no score table).
  explicit PlayerDataForSerialization(const PlayerData& playerData);

  // The rows one after the other; a row's length is its own (ArgumentNullError without array).
  static std::vector<std::int32_t> FlattenArray(
      const NullableArray<std::vector<std::int32_t>>& twoDimArray);
  // Row i, element j is value i * secondDimensionCount + j; values past the rows are ignored.
  // ArgumentNullError without array, ArgumentError when the array is too short.
  static std::vector<std::vector<std::int32_t>> UnflattenArray(
      const NullableArray<std::int32_t>& flattenedArray, std::int32_t firstDimensionCount,
      std::int32_t secondDimensionCount);

  bool operator==(const PlayerDataForSerialization&) const = default;
};

}  // namespace camins
