#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/sdl/SdlRenderer.h"

namespace camins::sdl {

namespace {
const char kOrganisation[] = "Camins";
const char kApplication[] = "Camins";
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
  // Landscape on phones and tablets, either way up.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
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
