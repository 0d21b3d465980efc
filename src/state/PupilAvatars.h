// The avatars a pupil picks from: a fixed set drawn for the game, known by their number on the
// classroom server and by their picture name in the game's assets.
#pragma once

#include <array>
#include <cstdint>

namespace camins {

struct PupilAvatars {
  static constexpr std::array<const char*, 12> kNames = {"guineu",  "mussol", "tortuga", "conill",
                                                         "gat",     "gos",    "peix",    "abella",
                                                         "granota", "lleo",   "ocell",   "cargol"};
  static constexpr std::int32_t kCount = static_cast<std::int32_t>(kNames.size());
  static constexpr bool Valid(std::int64_t id) { return id >= 0 && id < kCount; }
};

}  // namespace camins
