// The frame loop of a real window: a still screen draws nothing while it sleeps, its once-a-second
// look round runs the logic without drawing, and a touch wakes it at once. The same sleep in a
// headless run: whatever a timed wait sets moving while the screen rests is drawn to its end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "app/FrameLoop.h"
#include "app/FrameStats.h"
#include "app/Options.h"
#include "engine/animation/Animator.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/NullRenderer.h"
#include "engine/input/Input.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetFactory.h"
#include "map/ShowHideSlide.h"
#include "map/VisibleSlide.h"
#include "navigation/SelectedDestinyLook.h"
#include "quiz/AppearAnimation.h"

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

// Does something 1.2 s into the run, from a timed wait, as the map's intro hands over; or once
// that frame is drawn, as the map's return from a quiz does.
class Later : public Component {
 public:
  std::function<void()> act;
  bool afterDrawing = false;
  void Start() override { StartCoroutine(Act()); }

 private:
  Routine Act() {
    co_await Seconds(1.2f);
    if (afterDrawing) co_await EndOfFrame();
    if (act) act();
  }
};

// A headless run with the idle sleep on, as `--headless --idle-sleep` runs it.
class IdleHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Open({true, 320, 180, "test"}));
    engine.AddService(input);
    engine.AddService(graphics);
    options.headless = options.idleSleep = true;
  }
  // Steps the loop for that much game time; the frames it drew.
  std::size_t Run(float seconds) {
    const std::size_t before = stats.frames();
    for (int i = 0; i < int(seconds * 60); ++i) EXPECT_TRUE(loop.Step());
    return stats.frames() - before;
  }

  sdl::SdlWindow window;
  Input input;
  NullRenderer renderer{320, 180};
  Graphics graphics{renderer};
  Engine engine;
  Options options;
  FrameStats stats{FrameStats::Clock::now()};
  FrameLoop loop{window, input, engine, options, stats};
};

TEST_F(IdleHeadless, ACameraHandOverStartedWhileTheScreenRestsIsDrawnToItsEnd) {
  Camera& main = Camera::CreateMain();
  main.gameObject().GetComponent<CameraBrain>()->defaultBlend = 1.6f;
  auto& intro = GameObject::Create("Intro").AddComponent<VirtualCamera>();
  intro.priority = 20;
  intro.transform().SetPosition({0, 0, -40});
  auto& follow = GameObject::Create("Follow").AddComponent<VirtualCamera>();
  follow.priority = 10;
  follow.transform().SetPosition({6, 3, -12});
  GameObject::Create("Hand-over").AddComponent<Later>().act = [&] { intro.priority = 0; };

  Run(1);
  EXPECT_EQ(main.transform().position(), (Vector3{0, 0, -40}));
  const std::size_t drawn = Run(4);
  EXPECT_EQ(main.transform().position(), (Vector3{6, 3, -12}));
  EXPECT_GE(drawn, std::size_t(1.6f * 60) - 2);  // every frame of the blend
  EXPECT_LT(drawn, std::size_t(4 * 60) / 2);     // and a rest before and after it
  EXPECT_FALSE(engine.NeedsFrame());
}

TEST_F(IdleHeadless, WhatATimedWaitSetsMovingOnAStillScreenReachesItsEnd) {
  Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
  struct Case {
    const char* what;
    std::function<void()> act;
    std::function<bool()> done;
    bool afterDrawing = false;
  };
  auto withAnimator = [&](const char* name) -> GameObject& {
    GameObject& o = WidgetFactory::MakeRect(canvas.gameObject(), name).gameObject();
    o.AddComponent<Animator>();
    return o;
  };
  GameObject& hint = withAnimator("Hint");
  auto& visible = hint.AddComponent<VisibleSlide>();
  GameObject& board = withAnimator("Board");
  auto& slide = board.AddComponent<ShowHideSlide>();
  GameObject& block = withAnimator("Block");
  block.AddComponent<AppearAnimation>();
  GameObject& mark = withAnimator("Mark");
  auto& look = mark.AddComponent<SelectedDestinyLook>();
  GameObject& panel = WidgetFactory::MakeRect(canvas.gameObject(), "Panel").gameObject();
  GameObject* message = &WidgetFactory::MakeRect(canvas.gameObject(), "Message").gameObject();
  std::size_t drawnAtChange = 0;  // the frames drawn before the one that changed it
  Button& menu = WidgetFactory::MakeButton(canvas.gameObject(), "Menu", "Menú");
  menu.interactable = false;
  const Color dimmed = menu.colors.disabledColor;

  const std::vector<Case> cases = {
      {"a slide that follows a bool",
       [&] { hint.GetComponent<Animator>()->SetBool("Visible", true); },
       [&] { return visible.shown() == 1; }},
      {"a slide told by a trigger", [&] { board.GetComponent<Animator>()->SetTrigger("Hide"); },
       [&] { return RectTransform::Of(board).anchoredPosition() == slide.hiddenOffset; }},
      {"a block that pops in", [&] { block.GetComponent<Animator>()->SetTrigger("Appear"); },
       [&] {
         return !block.GetComponent<Animator>()->IsTriggerSet("Appear") &&
                block.transform().localScale() == Vector3::One();
       }},
      {"a destination mark", [&] { mark.GetComponent<Animator>()->SetTrigger("Restart"); },
       [&] { return look.shown() == 1; }},
      {"a button made pressable", [&] { menu.interactable = true; },
       [&] { return menu.targetGraphic->tint() == menu.colors.normalColor; }},
      {"a panel shown after the frame was drawn",
       [&] {
         panel.SetActive(true);
         drawnAtChange = stats.frames();
       },
       [&] { return stats.frames() > drawnAtChange + 1; }, true},
      {"a message closed after the frame was drawn",
       [&] {
         Engine::Current().Destroy(*message);
         drawnAtChange = stats.frames();
       },
       [&] { return stats.frames() > drawnAtChange + 1; }, true},
  };
  Run(0.5f);
  EXPECT_EQ(menu.targetGraphic->tint(), dimmed);
  panel.SetActive(false);  // started once: showing it again starts nothing that asks for frames
  for (const Case& c : cases) {
    auto& later = GameObject::Create(c.what).AddComponent<Later>();
    later.act = c.act;
    later.afterDrawing = c.afterDrawing;
    // Each takes at most half a second: within two, not at the look round a second later.
    Run(2);
    EXPECT_TRUE(c.done()) << c.what;
    EXPECT_FALSE(engine.NeedsFrame()) << c.what;  // and the screen rests again
  }
}

}  // namespace
}  // namespace camins::app
