// The frame loop; see FrameLoop.h. Nothing here may block on the web: the browser calls Step once
// per display frame and waits for it.
#include "app/FrameLoop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/sdl/SdlWindow.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace camins::app {

namespace {
// Frames longer than this (a debugger stop, a suspended laptop, a hidden tab) count as this long.
constexpr float kMaxFrameTime = 0.1f;
// A headless run has no display to keep time with: it steps the game by this much per frame.
constexpr float kHeadlessStep = 1.0f / 60;
constexpr double kMaxFramesPerSecond = 60;
}  // namespace

FrameLoop::FrameLoop(sdl::SdlWindow& window, Input& input, Engine& engine, const Options& options)
    : window_(window),
      input_(input),
      engine_(engine),
      options_(options),
      pacer_(kMaxFramesPerSecond),
      last_(SDL_GetPerformanceCounter()) {}

bool FrameLoop::Step() {
  if (options_.frames >= 0 && frame_ >= options_.frames) return false;
  ++frame_;
  if (!window_.PumpEvents(engine_.application(), input_)) return false;
  std::uint64_t now = SDL_GetPerformanceCounter();
  float real = static_cast<float>(static_cast<double>(now - last_) /
                                  static_cast<double>(SDL_GetPerformanceFrequency()));
  last_ = now;
  float dt = options_.fixedDt > 0 ? options_.fixedDt
             : window_.headless() ? kHeadlessStep
                                  : std::min(real, kMaxFrameTime);
  engine_.Frame(dt);
  window_.Present();
  return !engine_.application().quitRequested();
}

#ifdef __EMSCRIPTEN__

void FrameLoop::Run() {
  // A hidden tab gets no frames and a closing one none at all: save from the browser's own event
  // rather than from a frame that may never come.
  SDL_AddEventWatch(
      [](void* app, SDL_Event* e) {
        auto& application = *static_cast<Application*>(app);
        if (e->type == SDL_APP_TERMINATING) {
          application.NotifyQuitting();
        } else if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN) {
          application.NotifyPause(true);
        } else if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SHOWN) {
          application.NotifyPause(false);
        }
        return 1;
      },
      &engine_.application());
  // 0 frames a second: the browser's own frame callback, which also stops in a hidden tab.
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto* loop = static_cast<FrameLoop*>(self);
        if (loop->Step()) return;
        emscripten_cancel_main_loop();
        loop->engine_.application().NotifyQuitting();
      },
      this, 0, true);
}

#else

void FrameLoop::Run() {
  while (Step()) {
    if (!window_.headless()) pacer_.Wait();
  }
  engine_.application().NotifyQuitting();
}

#endif

}  // namespace camins::app
