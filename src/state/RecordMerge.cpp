#include "state/RecordMerge.h"

#include <algorithm>

namespace camins {

namespace {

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

}  // namespace camins
