/*
 * Turns a frame rate into a period of performance-counter ticks and sleeps out what is left of
 * each period; the due time moves on by a fixed period, so small oversleeps do not add up.
 */
#include "app/FramePacer.h"

#include <SDL.h>

namespace camins::app {

FramePacer::FramePacer(double framesPerSecond)
    : period_(static_cast<std::uint64_t>(static_cast<double>(SDL_GetPerformanceFrequency()) /
                                         framesPerSecond)),
      next_(SDL_GetPerformanceCounter() + period_) {}

void FramePacer::Wait() {
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (now < next_) {
    std::uint64_t ms = (next_ - now) * 1000 / SDL_GetPerformanceFrequency();
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    next_ += period_;
  } else {
    next_ = now + period_;
  }
}

}  // namespace camins::app
