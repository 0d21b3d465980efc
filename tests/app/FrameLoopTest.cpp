// The frame loop of a real window: a still screen draws nothing while it sleeps, its once-a-second
// look round runs the logic without drawing, and a touch wakes it at once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

#include "app/FrameLoop.h"
#include "app/FrameStats.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/sdl/SdlWindow.h"

namespace camins::app {
namespace {

class CountsUpdates : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

TEST(FrameLoop, AStillWindowSleepsLooksRoundWithoutDrawingAndATouchWakesIt) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  sdl::SdlWindow window;
  ASSERT_TRUE(window.Open({false, 320, 180, "test"}));
  Engine engine;
  Input input;
  engine.AddService(input);
  auto& still = GameObject::Create("Still").AddComponent<CountsUpdates>();
  Options options;
  FrameStats stats(FrameStats::Clock::now());
  FrameLoop loop(window, input, engine, options, stats);

  auto stepFor = [&](std::chrono::milliseconds span) {
    auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) ASSERT_TRUE(loop.Step());
  };
  stepFor(std::chrono::milliseconds(200));  // the first frames: starts, then nothing moves
  ASSERT_FALSE(engine.NeedsFrame());
  const std::size_t drawn = stats.frames();
  const int updates = still.updates;
  stepFor(std::chrono::milliseconds(2300));
  EXPECT_EQ(stats.frames(), drawn);
  EXPECT_GE(still.updates - updates, 2);  // a look round each second
  EXPECT_LE(still.updates - updates, 3);

  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.x = down.tfinger.y = 0.5f;
  SDL_PushEvent(&down);
  // Asleep, one step would only have looked round; woken, it draws.
  ASSERT_TRUE(loop.Step());
  EXPECT_EQ(stats.frames(), drawn + 1);
}

}  // namespace
}  // namespace camins::app
