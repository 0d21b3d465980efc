// The camins program: reads the options, opens the window (or the off-screen surface), and runs
// the frame loop until the game quits or the asked number of frames has run.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/Engine.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

using namespace camins;

namespace {

// Frames longer than this (a debugger stop, a suspended laptop) count as this long.
constexpr float kMaxFrameTime = 0.1f;

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "camins: %s\n%s", error.c_str(), app::Usage());
    return 2;
  }
  if (!options->logFile.empty() && !Log::SetFile(options->logFile))
    Log::Error("cannot open the log file " + options->logFile);

  Engine engine;
  if (options->seed) engine.random().InitState(*options->seed);
  if (!options->assetsDir.empty()) engine.paths().assetsDir = options->assetsDir;

  sdl::SdlWindow window;
  if (!window.Open({options->headless, options->width, options->height, "Camins"})) return 1;
  engine.paths().dataDir =
      options->dataDir.empty() ? sdl::SdlWindow::PreferencesFolder() : options->dataDir;
  // Drawing takes part in every frame from here on, after the tweens.
  sdl::SdlRenderer renderer(window.renderer(), engine.paths().assetsDir);
  Graphics graphics(engine, renderer);

  Uint64 last = SDL_GetPerformanceCounter();
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  for (long frame = 0; options->frames < 0 || frame < options->frames; ++frame) {
    if (!window.PumpEvents(engine.application())) break;
    Uint64 now = SDL_GetPerformanceCounter();
    float real = static_cast<float>((now - last) / ticksPerSecond);
    last = now;
    float dt = options->fixedDt > 0 ? options->fixedDt : std::min(real, kMaxFrameTime);
    engine.Frame(dt);
    window.Present();
    if (engine.application().quitRequested()) break;
  }
  engine.application().NotifyQuitting();
  return 0;
}
