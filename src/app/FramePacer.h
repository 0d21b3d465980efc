// Paces a windowed run at no more than 60 frames a second, on top of the display's vsync, so that
// a renderer without vsync does not spin the processor. Headless runs are not paced.
#pragma once

#include <cstdint>

namespace camins::app {

class FramePacer {
 public:
  explicit FramePacer(double framesPerSecond);
  // Sleeps until the next frame is due; a run that fell behind starts afresh from now.
  void Wait();

 private:
  std::uint64_t period_;
  std::uint64_t next_;
};

}  // namespace camins::app
