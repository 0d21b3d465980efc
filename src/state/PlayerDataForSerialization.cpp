// Flattening and unflattening of the score table between its in-memory rows and the flat array
// of the save file.
#include "state/PlayerDataForSerialization.h"

#include "engine/base/GameError.h"
#include "state/PlayerData.h"

namespace camins {

// The vectors are copied, so a later change to playerData does not reach this record.
PlayerDataForSerialization::PlayerDataForSerialization(const PlayerData& playerData)
    : playerPoint(playerData.playerPoint),
      nCorrectAnswers(FlattenArray(playerData.nCorrectAnswers)),
      haveProgress(playerData.haveProgress),
      timeLimit(playerData.timeLimit),
      soundON(playerData.soundON),
      repeatSound(playerData.repeatSound),
      tutorialsEnd(playerData.tutorialsEnd) {}

std::vector<std::int32_t> PlayerDataForSerialization::FlattenArray(
    const NullableArray<std::vector<std::int32_t>>& twoDimArray) {
  if (!twoDimArray) throw ArgumentNullError("twoDimArray");
  std::size_t total = 0;
  // Summing the sizes first lets the copying below run without reallocation. Row lengths are not
  // kept in the result, so UnflattenArray restores the same rows only when each had
  // secondDimensionCount values.
  for (const auto& row : *twoDimArray) total += row.size();
  std::vector<std::int32_t> flat;
  flat.reserve(total);
  for (const auto& row : *twoDimArray) flat.insert(flat.end(), row.begin(), row.end());
  return flat;
}

std::vector<std::vector<std::int32_t>> PlayerDataForSerialization::UnflattenArray(
    const NullableArray<std::int32_t>& flattenedArray, std::int32_t firstDimensionCount,
    std::int32_t secondDimensionCount) {
  if (!flattenedArray) throw ArgumentNullError("flattenedArray");
  // This comes before the casts because a negative count turned into size_t would become a huge
  // one.
  if (firstDimensionCount < 0 || secondDimensionCount < 0)
    throw ArgumentError("The dimensions of the array must not be negative.");
  const auto first = static_cast<std::size_t>(firstDimensionCount);
  const auto second = static_cast<std::size_t>(secondDimensionCount);
  // Both counts are below 2^31, so the product cannot overflow 64 bits.
  if (std::uint64_t{first} * second > flattenedArray->size())
    throw ArgumentError(
        "The length of the flattened array does not match the specified dimensions.");
  // Two rows of three take values 0 to 2 and 3 to 5; a seventh value would be left out. The size
  // check above keeps both iterators inside the list. A second dimension of 0 gives empty rows.
  std::vector<std::vector<std::int32_t>> rows(first);
  for (std::size_t i = 0; i < first; ++i) {
    const auto begin = flattenedArray->begin() + static_cast<std::ptrdiff_t>(i * second);
    rows[i].assign(begin, begin + static_cast<std::ptrdiff_t>(second));
  }
  return rows;
}

}  // namespace camins
