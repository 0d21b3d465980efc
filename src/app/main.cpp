// The camins program: reads the options, opens the window (or the off-screen surface), and runs
// the frame loop until the game quits or the asked number of frames has run.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FramePacer.h"
#include "app/FrameStats.h"
#include "app/Options.h"
#include "app/ScriptDriver.h"
#include "app/ScriptFile.h"
#include "platform/Engine.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/UiInput.h"
#include "platform/UiRaycaster.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlOpenUrl.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "scenes/Scenes.h"

using namespace camins;

namespace {

// The game starts on the main menu, which brings the game master.
const char kFirstScene[] = "MainMenu";

// Frames longer than this (a debugger stop, a suspended laptop) count as this long.
constexpr float kMaxFrameTime = 0.1f;
// A headless run has no display to keep time with: it steps the game by this much per frame.
constexpr float kHeadlessStep = 1.0f / 60;
constexpr double kMaxFramesPerSecond = 60;
// An idle window still looks round this often, for anything that waits without telling.
constexpr int kIdleCheckMs = 1000;

}  // namespace

int main(int argc, char** argv) {
  app::FrameStats stats(app::FrameStats::Clock::now());
  std::string error;
  auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "camins: %s\n%s", error.c_str(), app::Usage());
    return 2;
  }
  if (!options->logFile.empty() && !Log::SetFile(options->logFile))
    Log::Error("cannot open the log file " + options->logFile);
  // The automation script is read whole before anything opens: a broken one ends the run here.
  std::optional<std::vector<app::ScriptCommand>> scriptCommands;
  if (!options->script.empty()) {
    scriptCommands = app::LoadScript(options->script, error);
    if (!scriptCommands) {
      std::fprintf(stderr, "camins: %s\n", error.c_str());
      return 2;
    }
  }

  // The services outlive the engine: components still reach them while the scenes unload.
  sdl::SdlWindow window;
  Input input;
  UiInput uiInput(input);  // widget presses and list drags, from the input's touches
  Physics physics;
  sdl::SdlAudio audio;
  std::unique_ptr<sdl::SdlRenderer> renderer;  // made once the window is open
  std::unique_ptr<Graphics> graphics;
  Engine engine;
  if (options->seed) engine.random().InitState(*options->seed);
  if (!options->assetsDir.empty()) engine.paths().assetsDir = options->assetsDir;

  if (!window.Open({options->headless, options->width, options->height, "Camins"})) return 1;
  engine.paths().dataDir =
      options->dataDir.empty() ? sdl::SdlWindow::PreferencesFolder() : options->dataDir;
  audio.Open();  // without it the game goes on silently
  engine.AddService(input);
  engine.AddService(uiInput);
  engine.AddService(physics);
  engine.AddService(audio);
  if (!window.headless()) engine.application().SetUrlOpener(sdl::SdlOpenUrl);
  // Drawing takes part in every frame from here on, after the tweens; the widgets it draws
  // answer the input's question whether a finger is over one of them.
  renderer = std::make_unique<sdl::SdlRenderer>(window.renderer(), engine.paths().assetsDir);
  graphics = std::make_unique<Graphics>(*renderer);
  engine.AddService(*graphics);
  input.SetWidgetHitTest([](Vector2 p) { return UiRaycaster::IsPointerOverWidget(p); });

  // Made before the first scene, so that its start-up log lines count for the script.
  std::optional<app::ScriptDriver> script;
  if (scriptCommands) script.emplace(engine, input, std::move(*scriptCommands));

  GameConfig config;
  config.catalogue = options->catalogue;
  config.contentUrl = options->contentUrl;
  RegisterScenes(engine.scenes(), config);
  if (engine.scenes().IsRegistered(kFirstScene)) engine.scenes().LoadScene(kFirstScene);

  app::FramePacer pacer(kMaxFramesPerSecond);
  Uint64 last = SDL_GetPerformanceCounter();
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  for (long frame = 0; options->frames < 0 || frame < options->frames; ++frame) {
    // A window with nothing that can change sleeps until an event or the next timed wake-up;
    // a script keeps every frame coming.
    if (!window.headless() && !script && frame > 0 && !engine.NeedsFrame()) {
      double wake = engine.SecondsToNextWake();
      int timeoutMs =
          wake < 0 ? kIdleCheckMs : std::clamp(static_cast<int>(wake * 1000), 0, kIdleCheckMs);
      window.WaitForEvent(timeoutMs);
      // The first frame after a sleep gets an ordinary frame time, not the time slept.
      last =
          SDL_GetPerformanceCounter() - static_cast<Uint64>(ticksPerSecond / kMaxFramesPerSecond);
    }
    if (!window.PumpEvents(engine.application(), input)) break;
    Uint64 now = SDL_GetPerformanceCounter();
    float real = static_cast<float>((now - last) / ticksPerSecond);
    last = now;
    float dt = options->fixedDt > 0 ? options->fixedDt
               : window.headless()  ? kHeadlessStep
                                    : std::min(real, kMaxFrameTime);
    if (script) script->BeforeFrame();
    auto frameStart = app::FrameStats::Clock::now();
    engine.Frame(dt);
    if (script) script->AfterFrame();  // drawn, not yet shown: screenshots are taken here
    auto presentStart = app::FrameStats::Clock::now();
    window.Present();
    auto frameEnd = app::FrameStats::Clock::now();
    double total = std::chrono::duration<double>(presentStart - frameStart).count();
    double present = std::chrono::duration<double>(frameEnd - presentStart).count();
    stats.AddFrame(total - engine.lastDrawSeconds(), engine.lastDrawSeconds() + present);
    if (engine.application().quitRequested() || (script && script->finished())) break;
    if (!window.headless()) pacer.Wait();
  }
  engine.application().NotifyQuitting();
  if (options->stats) std::printf("%s\n", stats.Summary().c_str());
  if (!options->frameTimesFile.empty() && !stats.WriteFrameTimes(options->frameTimesFile))
    Log::Error("cannot write the frame times to " + options->frameTimesFile);
  return script ? script->ExitStatus() : 0;
}
