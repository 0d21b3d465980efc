// The frame clock: scaled game time for the game, real time for the frame loop's own use.
#pragma once

#include <cstdint>

namespace camins {

struct FrameClock {
  float deltaTime = 0;          // scaled
  float unscaledDeltaTime = 0;  // as measured or as fixed
  double time = 0;              // scaled, since start
  double unscaledTime = 0;
  float timeScale = 1;
  std::uint64_t frameCount = 0;
};

// Read access for game code.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();
  static std::uint64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
};

}  // namespace camins
