// The camins program: reads the options, opens the window (or the off-screen surface), and runs
// the frame loop until the game quits or the asked number of frames has run.
#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "app/FrameStats.h"
#include "app/Options.h"
#include "app/ScriptDriver.h"
#include "app/ScriptFile.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/drawing/Graphics.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlOpenUrl.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRaycaster.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/BrowserStorage.h"
#endif
#include "scenes/Scenes.h"

using namespace camins;

namespace {

// The game starts on the main menu, which brings the game master.
const char kFirstScene[] = "MainMenu";

}  // namespace

int main(int argc, char** argv) {
  app::FrameStats stats(app::FrameStats::Clock::now());
#ifdef __GLIBC__
  // Decoded pictures are megabytes each and come and go with the screens. glibc would raise its
  // threshold for mapping such blocks past the first one freed and then keep their memory in the
  // heap for good; a fixed threshold gives every one back when it is freed.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  // The worker thread decodes pictures that the main thread frees: in a heap of its own they
  // would leave that heap's memory held beside the main one's (7 MB through a visit).
  mallopt(M_ARENA_MAX, 1);
#endif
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
  engine.paths().assetsUrl = options->assetsUrl;

  if (!window.Open(
          {options->headless, options->width, options->height, "Camins", !options->sizeGiven}))
    return 1;
  engine.paths().dataDir =
      options->dataDir.empty() ? sdl::SdlWindow::PreferencesFolder() : options->dataDir;
  // A folder named on the command line is made when missing, as the preferences folder is.
  if (!options->dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options->dataDir, ec);
    if (ec) Log::Error("cannot make the data folder " + options->dataDir + ": " + ec.message());
  }
  audio.Open();  // without it the game goes on silently
  engine.AddService(input);
  engine.AddService(uiInput);
  engine.AddService(physics);
  engine.AddService(audio);
  if (!window.headless()) engine.application().SetUrlOpener(sdl::SdlOpenUrl);
#ifdef __EMSCRIPTEN__
  engine.application().OnDataSaved(FlushBrowserStorage);
#endif
  // Drawing takes part in every frame from here on, after the tweens; the widgets it draws
  // answer the input's question whether a finger is over one of them.
  renderer = std::make_unique<sdl::SdlRenderer>(window.renderer(), engine.paths().assetsDir);
  graphics = std::make_unique<Graphics>(*renderer);
  graphics->waitForWorker = window.headless() || options->fixedDt > 0;
  engine.AddService(*graphics);
  input.SetWidgetHitTest([](Vector2 p) { return UiRaycaster::IsPointerOverWidget(p); });

  // Made before the first scene, so that its start-up log lines count for the script.
  std::optional<app::ScriptDriver> script;
  if (scriptCommands) script.emplace(engine, input, std::move(*scriptCommands));

  GameConfig config;
  config.catalogue = options->catalogue;
  config.contentUrl = options->contentUrl;
  config.classCode = options->classCode;
  RegisterScenes(engine.scenes(), config);
  if (engine.scenes().IsRegistered(kFirstScene)) engine.scenes().LoadScene(kFirstScene);

  app::FrameLoop loop(window, input, engine, *options, stats, script ? &*script : nullptr);
  loop.Run();
  if (options->stats) std::printf("%s\n", stats.Summary().c_str());
  if (!options->frameTimesFile.empty() && !stats.WriteFrameTimes(options->frameTimesFile))
    Log::Error("cannot write the frame times to " + options->frameTimesFile);
  return script ? script->ExitStatus() : 0;
}
