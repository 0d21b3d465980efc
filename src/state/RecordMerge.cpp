/*
 * Combines two progress records field by field, using the save times only where neither value is
 * better in itself. Merge first orders the copies by age, then passes each pair of arrays through
 * Zip with a rule for that field. ForgetModule edits one record in place; merging that record with
 * a copy that still holds the module's progress brings the progress back, so such a copy needs the
 * same call first.
 */
#include "state/RecordMerge.h"

#include <algorithm>

namespace camins {

namespace {

// An absent array gives way to the other one, and two absent arrays stay absent. `pick` runs only
// where both have an element, with the newer copy's value first.
template <class T, class Pick>
NullableArray<T> Zip(const NullableArray<T>& newer, const NullableArray<T>& older, Pick pick) {
  if (!newer) return older;
  if (!older) return newer;
  std::vector<T> out(std::max(newer->size(), older->size()));
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i >= newer->size()) {
      out[i] = (*older)[i];
    } else if (i >= older->size()) {
      out[i] = (*newer)[i];
    } else {
      out[i] = pick((*newer)[i], (*older)[i]);
    }
  }
  return out;
}

}  // namespace

StampedRecord RecordMerge::Merge(const StampedRecord& a, const StampedRecord& b) {
  const StampedRecord& newer = a.savedAt >= b.savedAt ? a : b;
  const StampedRecord& older = &newer == &a ? b : a;
  StampedRecord out;
  out.savedAt = newer.savedAt;
  const PlayerDataForSerialization& n = newer.data;
  const PlayerDataForSerialization& o = older.data;
  out.data.nCorrectAnswers = Zip(n.nCorrectAnswers, o.nCorrectAnswers,
                                 [](std::int32_t x, std::int32_t y) { return std::max(x, y); });
  out.data.haveProgress =
      Zip(n.haveProgress, o.haveProgress, [](bool x, bool y) { return x || y; });
  // Relies on the argument order: newer -1 and older 4 give 4, newer 2 and older 4 give 2.
  out.data.playerPoint = Zip(n.playerPoint, o.playerPoint,
                             [](std::int32_t x, std::int32_t y) { return x == -1 ? y : x; });
  out.data.timeLimit = n.timeLimit;
  out.data.soundON = n.soundON;
  out.data.repeatSound = n.repeatSound;
  // A tutorial seen on either tablet stays seen.
  out.data.tutorialsEnd =
      Zip(n.tutorialsEnd, o.tutorialsEnd, [](bool x, bool y) { return x || y; });
  return out;
}

void RecordMerge::ForgetModule(PlayerDataForSerialization& data, std::int32_t module,
                               std::int32_t mQuizPoints) {
  if (module < 0 || mQuizPoints <= 0) return;
  const auto m = static_cast<std::size_t>(module);
  if (data.haveProgress && m < data.haveProgress->size()) (*data.haveProgress)[m] = false;
  if (data.playerPoint && m < data.playerPoint->size()) (*data.playerPoint)[m] = -1;
  if (data.nCorrectAnswers) {
    auto& scores = *data.nCorrectAnswers;
    const std::size_t from = m * static_cast<std::size_t>(mQuizPoints);
    // Scores of all modules lie in one flat array: with 10 points per module, module 2 owns
    // elements 20 to 29. A shorter array is cleared up to its end.
    for (std::size_t i = from; i < scores.size() && i < from + mQuizPoints; ++i) scores[i] = 0;
  }
}

}  // namespace camins
