#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/sdl/SdlRenderer.h"

namespace camins::sdl {

namespace {
const char kOrganisation[] = "Camins";
const char kApplication[] = "Camins";

// SDL connects to the session bus at start; without one, libdbus forks to look for dbus-launch
// along the whole PATH and may start a bus daemon that outlives the game. A session without a bus
// has nothing SDL would use it for, so an address that cannot connect makes SDL go without. True
// when it was set, to be taken away again once SDL has started (SDL does not try twice), so that a
// browser opened from the game finds the environment as it was.
bool KeepDBusFromAutolaunching() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored)) return false;
  }
  return setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1) == 0;
}

#ifndef __EMSCRIPTEN__
// A laptop's 1366 × 768 or a tablet's 1280 × 800 leaves no room for a 1280 × 720 window beside its
// frame and panels, or only a strip: there the game takes the whole work area. The size given is
// the work area itself, for a desktop without a window manager to maximise it.
void FitScreen(int& width, int& height, Uint32& flags) {
  SDL_Rect area;
  if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) return;
  if (area.w >= width * 6 / 5 && area.h >= height * 6 / 5) return;
  width = area.w;
  height = area.h;
  flags |= SDL_WINDOW_MAXIMIZED;
}
#endif
}  // namespace

SdlWindow::~SdlWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

bool SdlWindow::Open(const WindowOptions& o) {
  headless_ = o.headless;
  if (headless_) {
    // Real pixels without a display: the dummy drivers and a software renderer on a surface.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  const bool busAddressSet = KeepDBusFromAutolaunching();
  // Landscape on phones and tablets, either way up.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  const int started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (busAddressSet) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  if (started != 0) {
    Log::Error(std::string("SDL_Init: ") + SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  width_ = o.width;
  height_ = o.height;
  if (headless_) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  } else {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
    // The browser's renderer is WebGL: a window made for it at once is not made again (its
    // canvas reset) when the renderer comes.
    flags |= SDL_WINDOW_OPENGL;
#else
    if (o.fitScreen) FitScreen(width_, height_, flags);
#endif
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width_, height_, flags);
    if (window_) {
      renderer_ =
          SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!renderer_) {
    Log::Error(std::string("SDL renderer: ") + SDL_GetError());
    return false;
  }
  UpdateSizes();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

void SdlWindow::UpdateSizes() {
  SDL_GetRendererOutputSize(renderer_, &width_, &height_);
  int w = width_, h = height_;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  inputEvents_.SetSizes(width_, height_, w, h);
}

bool SdlWindow::PumpEvents(Application& app, Input& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (inputEvents_.Handle(e, input)) continue;
    switch (e.type) {
      case SDL_QUIT:
        app.Quit();
        break;
      case SDL_APP_TERMINATING:
        // The system ends the program right after this event: save now.
        app.Quit();
        app.NotifyQuitting();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        input.CancelAll();
        app.NotifyPause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        app.NotifyPause(false);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.CancelAll();
        break;
      default:
        break;
    }
  }
  return !app.quitRequested();
}

bool SdlWindow::WaitForEvent(int timeoutMs) {
  return SDL_WaitEventTimeout(nullptr, timeoutMs) == 1;
}

void SdlWindow::Present() {
  SDL_RenderPresent(renderer_);
}

bool SdlWindow::SaveScreenshot(const std::string& pngPath) {
  return SaveRendererPng(renderer_, pngPath);
}

std::string SdlWindow::PreferencesFolder() {
  char* path = SDL_GetPrefPath(kOrganisation, kApplication);
  if (!path) {
    Log::Error(std::string("SDL_GetPrefPath: ") + SDL_GetError());
    return ".";
  }
  std::string out = path;
  SDL_free(path);
  return out;
}

}  // namespace camins::sdl
