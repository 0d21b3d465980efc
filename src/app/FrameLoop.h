// The game's frame loop: one frame's body (events, the engine's frame, the picture shown) and the
// way frames are driven, a paced loop on the desktop and the browser's frame callback on the web.
#pragma once

#include <cstdint>

#include "app/FramePacer.h"
#include "app/Options.h"

namespace camins {
class Engine;
class Input;
namespace sdl {
class SdlWindow;
}
}  // namespace camins

namespace camins::app {

class FrameLoop {
 public:
  // All three must outlive the loop.
  FrameLoop(sdl::SdlWindow& window, Input& input, Engine& engine, const Options& options);

  // One frame; false once the game should end (quit asked, or the asked number of frames run).
  bool Step();
  // Runs frames until Step says stop, then tells the application it is quitting. On the web this
  // hands the frames to the browser and never returns: the page keeps the program alive.
  void Run();

 private:
  sdl::SdlWindow& window_;
  Input& input_;
  Engine& engine_;
  const Options& options_;
  FramePacer pacer_;
  std::uint64_t last_;
  long frame_ = 0;
};

}  // namespace camins::app
