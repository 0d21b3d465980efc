// The game's frame loop: one frame's body (events, the engine's frame, the picture shown, its
// times), the idle sleep, and the way frames are driven: a paced loop on the desktop, the
// browser's frame callback on the web.
#pragma once

#include <cstdint>

#include "app/FramePacer.h"
#include "app/FrameStats.h"
#include "app/Options.h"

namespace camins {
class Engine;
class Input;
namespace sdl {
class SdlWindow;
}
}  // namespace camins

namespace camins::app {

class ScriptDriver;

class FrameLoop {
 public:
  // Everything passed must outlive the loop.
  // `script`, when there is one, plays its commands round every frame and keeps them coming.
  FrameLoop(sdl::SdlWindow& window, Input& input, Engine& engine, const Options& options,
            FrameStats& stats, ScriptDriver* script = nullptr);

  // One frame, or on the web one display frame slept through; false once the game should end
  // (quit asked, or the asked number of frames run).
  bool Step();
  // Runs frames until Step says stop, then tells the application it is quitting. On the web this
  // hands the frames to the browser and never returns: the page keeps the program alive.
  void Run();

 private:
  // Why a sleep ended. On the web, where nothing may block, kAsleep means "ask again next
  // display frame".
  enum class Wake { kAsleep, kEvent, kDue, kLookRound };
  // While nothing on screen can change: waits for an event, the next timed wake-up, or the
  // time for a look round.
  Wake Sleep();
  // The same sleep in a headless run, one frame step of game time at a time, so that a
  // script's waits and checks go on while the screen rests.
  Wake SleepStep(float dt);
  // After a step that drew nothing: the script moves on; false once the game should end.
  bool AfterUndrawnStep();
  double Seconds(std::uint64_t ticks) const;
  // The web build's marks after a drawn frame: the first one, and the statistics line.
  void AfterWebFrame();

  sdl::SdlWindow& window_;
  Input& input_;
  Engine& engine_;
  const Options& options_;
  FrameStats& stats_;
  ScriptDriver* script_;
  FramePacer pacer_;
  std::uint64_t last_;
  std::uint64_t sleptFrom_ = 0;  // when the web build's sleep began; 0 while awake
  long frame_ = 0;
  long steps_ = 0;        // drawn frames and the headless sleep's steps
  double asleepFor_ = 0;  // game time the headless sleep has rested since the last frame
};

}  // namespace camins::app
