// The frame loop; see FrameLoop.h. Nothing here may block on the web: the browser calls Step once
// per display frame and waits for it.
#include "app/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/ScriptDriver.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/sdl/SdlWindow.h"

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
// An idle window still looks round this often, for anything that waits without telling: it runs
// the frame's logic without drawing, and draws again only when that logic set something moving.
constexpr double kIdleCheckSeconds = 1.0;
#ifdef __EMSCRIPTEN__
constexpr long kWebStatsEvery = 300;
#endif
}  // namespace

FrameLoop::FrameLoop(sdl::SdlWindow& window, Input& input, Engine& engine, const Options& options,
                     FrameStats& stats, ScriptDriver* script)
    : window_(window),
      input_(input),
      engine_(engine),
      options_(options),
      stats_(stats),
      script_(script),
      pacer_(kMaxFramesPerSecond),
      last_(SDL_GetPerformanceCounter()) {}

double FrameLoop::Seconds(std::uint64_t ticks) const {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

FrameLoop::Wake FrameLoop::Sleep() {
  double wake = engine_.SecondsToNextWake();
  bool timed = wake >= 0 && wake <= kIdleCheckSeconds;
  double limit = timed ? wake : kIdleCheckSeconds;
  std::uint64_t now = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
  if (!sleptFrom_) sleptFrom_ = now;
  SDL_PumpEvents();
  bool event = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  if (!event && Seconds(now - sleptFrom_) < limit) return Wake::kAsleep;
  double slept = Seconds(now - sleptFrom_);
  sleptFrom_ = 0;
#else
  bool event = window_.WaitForEvent(static_cast<int>(limit * 1000));
  double slept = Seconds(SDL_GetPerformanceCounter() - now);
#endif
  // Game time goes on through the sleep, so that timed waits come due when they should; nothing
  // else can tell, since nothing moved. The first frame after it gets an ordinary frame time, not
  // the time slept, so that no tween or speed ramp jumps.
  FrameClock& clock = engine_.clock();
  clock.time += slept * clock.timeScale;
  clock.unscaledTime += slept;
  last_ = SDL_GetPerformanceCounter() -
          static_cast<std::uint64_t>(static_cast<double>(SDL_GetPerformanceFrequency()) /
                                     kMaxFramesPerSecond);
  return event ? Wake::kEvent : timed ? Wake::kDue : Wake::kLookRound;
}

FrameLoop::Wake FrameLoop::SleepStep(float dt) {
  double wake = engine_.SecondsToNextWake();
  FrameClock& clock = engine_.clock();
  clock.time += static_cast<double>(dt) * clock.timeScale;
  clock.unscaledTime += dt;
  asleepFor_ += dt;
  if (wake >= 0 && wake <= dt) return Wake::kDue;
  if (asleepFor_ >= kIdleCheckSeconds - 1e-6) return Wake::kLookRound;
  return Wake::kAsleep;
}

bool FrameLoop::AfterUndrawnStep() {
  if (engine_.application().quitRequested()) return false;
  if (!script_) return true;
  script_->AfterFrame();  // a screenshot now is of the picture still shown
  return !script_->finished();
}

bool FrameLoop::Step() {
  const bool headlessSleep = window_.headless() && options_.idleSleep;
  if (options_.frames >= 0 && (headlessSleep ? steps_ : frame_) >= options_.frames) return false;
  ++steps_;
  // A window with nothing that can change sleeps until an event or the next timed wake-up;
  // a script keeps every frame coming, unless the run asked for the sleep. A script's gesture
  // is the event that wakes it.
  Wake wake = Wake::kEvent;
  if (frame_ > 0 && !engine_.NeedsFrame() && !(script_ && script_->HasInput())) {
    if (headlessSleep)
      wake = SleepStep(options_.fixedDt > 0 ? options_.fixedDt : kHeadlessStep);
    else if (!window_.headless() && !script_)
      wake = Sleep();
  }
  if (wake == Wake::kAsleep) return headlessSleep ? AfterUndrawnStep() : true;
  std::uint64_t now = SDL_GetPerformanceCounter();
  auto real = static_cast<float>(Seconds(now - last_));
  last_ = now;
  float dt = options_.fixedDt > 0 ? options_.fixedDt
             : window_.headless() ? kHeadlessStep
                                  : std::min(real, kMaxFrameTime);
  asleepFor_ = 0;
  if (wake == Wake::kLookRound) {
    // Logic only: whatever it sets moving makes the next frame draw.
    engine_.Frame(dt, false);
    return headlessSleep ? AfterUndrawnStep() : !engine_.application().quitRequested();
  }
  ++frame_;
  if (!window_.PumpEvents(engine_.application(), input_)) return false;
  if (script_) script_->BeforeFrame();
  // A stepped run meets the same frames whatever the worker's speed: what it decodes is in
  // before the frame. (In real time, the frames go on meanwhile.)
  if (window_.headless()) engine_.Settle();
  auto frameStart = FrameStats::Clock::now();
  engine_.Frame(dt);
  if (script_) script_->AfterFrame();  // drawn, not yet shown: screenshots are taken here
  auto presentStart = FrameStats::Clock::now();
  window_.Present();
  auto frameEnd = FrameStats::Clock::now();
  double total = std::chrono::duration<double>(presentStart - frameStart).count();
  double present = std::chrono::duration<double>(frameEnd - presentStart).count();
  stats_.AddFrame(total - engine_.lastDrawSeconds(), engine_.lastDrawSeconds() + present);
  return !engine_.application().quitRequested() && !(script_ && script_->finished());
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
        long before = loop->frame_;
        bool goOn = loop->Step();
        if (loop->frame_ != before) loop->AfterWebFrame();
        if (goOn) return;
        emscripten_cancel_main_loop();
        loop->engine_.application().NotifyQuitting();
        // The page has no exit status: the script's end is told in the console instead.
        if (loop->script_)
          std::printf("camins: the script ended with status %d\n", loop->script_->ExitStatus());
      },
      this, 0, true);
}

void FrameLoop::AfterWebFrame() {
  // A mark in the page's performance timeline: the time from the page's start to the first
  // drawn frame, in the browser's own terms.
  if (frame_ == 1) EM_ASM(performance.mark('camins-first-frame'));
  // The page's command line has no end of run to print at: every 300 frames instead.
  if (options_.stats && frame_ % kWebStatsEvery == 0) std::printf("%s\n", stats_.Summary().c_str());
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
