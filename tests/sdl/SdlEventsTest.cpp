// SDL's events through the window's event pump: fingers, mouse, wheel and keys reach the input
// service in screen pixels, and quit and background reach the application's listeners.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/sdl/SdlInputEvents.h"
#include "engine/sdl/SdlWindow.h"

namespace camins {
namespace {

// Hand-built SDL events go in, and the tests check what Input and Application report. The first
// two tests call SdlInputEvents::Handle directly and need no window. The PumpTest ones push events
// onto SDL's own queue and let SdlWindow::PumpEvents drain it, so they also cover the listeners
// and the return value that ends the loop. Touches are read only after Input::Step, which gathers
// what was handled since the step before.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(SdlInputEvents, FingersAndTheMouseArriveInRendererPixels) {
  sdl::SdlInputEvents events;
  events.SetSizes(2560, 1440, 1280, 720);  // a high-density screen: two pixels per point
  Input input;
  // The same finger number on two touch devices is two fingers.
  events.Handle(Finger(SDL_FINGERDOWN, 1, 0, 0.25f, 0.5f), input);
  events.Handle(Finger(SDL_FINGERDOWN, 2, 0, 0.75f, 0.25f), input);
  // A mouse event that SDL made up from a touch is not a second finger.
  events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 5, 5), input);
  input.Step();
  ASSERT_EQ(input.touchCount(), 2);
  // Finger coordinates are fractions of the screen: 0.25 × 2560 = 640 and 0.5 × 1440 = 720.
  EXPECT_EQ(input.GetTouch(0).position, (Vector2{640, 720}));
  EXPECT_EQ(input.GetTouch(1).position, (Vector2{1920, 360}));

  events.Handle(Finger(SDL_FINGERMOTION, 1, 0, 0.3f, 0.5f), input);
  events.Handle(Finger(SDL_FINGERUP, 2, 0, 0.75f, 0.25f), input);
  input.Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // The finger went from 0.25 to 0.3 of the width, 0.05 × 2560 = 128 pixels; the tolerance absorbs
  // float rounding.
  EXPECT_NEAR(input.GetTouch(0).deltaPosition.x, 128, 1e-3f);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);

  events.Handle(Finger(SDL_FINGERUP, 1, 0, 0.3f, 0.5f), input);
  events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 50), input);
  input.Step();
  // An ended touch still counts in the step that reports it, so the lifted finger and the new
  // mouse press make two. The second finger, reported as ended one step earlier, is gone.
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(1).position, (Vector2{200, 100}));  // window points to pixels
}

TEST(SdlInputEvents, KeysAndTheWheelFeedTheAxes) {
  sdl::SdlInputEvents events;
  Input input;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_W;
  events.Handle(key, input);
  key.key.keysym.scancode = SDL_SCANCODE_LEFT;
  events.Handle(key, input);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2;
  // A flipped wheel reports its movement with the sign reversed, so 2 has to arrive as -2.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  events.Handle(wheel, input);
  input.Step();
  EXPECT_EQ(input.GetAxis("Vertical"), 1);
  EXPECT_EQ(input.GetAxis("Horizontal"), -1);
  EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), -2);

  // The event still carries the left arrow's scancode, so this releases that key while W stays
  // down. The axis is read without another Step: it follows the release at once.
  key.type = SDL_KEYUP;
  events.Handle(key, input);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
}

class PumpTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window.Open({true, 320, 240, "test"})); }
  void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }
  sdl::SdlWindow window;
  Application app;
  Input input;
};

TEST_F(PumpTest, GoingToTheBackgroundCancelsTouchesAndTellsTheListeners) {
  std::vector<bool> paused;
  app.OnPause([&](bool p) { paused.push_back(p); });
  SDL_Event down = Finger(SDL_FINGERDOWN, 1, 3, 0.5f, 0.5f);
  SDL_PushEvent(&down);
  EXPECT_TRUE(window.PumpEvents(app, input));
  input.Step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).position, (Vector2{160, 120}));

  Push(SDL_APP_WILLENTERBACKGROUND);
  EXPECT_TRUE(window.PumpEvents(app, input));
  EXPECT_EQ(paused, std::vector<bool>{true});
  input.Step();
  // No finger-up was ever pushed; going to the background alone ends the touch, and as Cancelled
  // rather than Ended.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Cancelled);

  Push(SDL_APP_DIDENTERFOREGROUND);
  window.PumpEvents(app, input);
  EXPECT_EQ(paused, (std::vector<bool>{true, false}));
}

TEST_F(PumpTest, QuitEndsTheLoopAndTerminatingTellsTheListenersAtOnce) {
  int quitting = 0;
  app.OnQuitting([&] { ++quitting; });
  Push(SDL_QUIT);
  EXPECT_FALSE(window.PumpEvents(app, input));
  EXPECT_TRUE(app.quitRequested());
  EXPECT_EQ(quitting, 0);  // the program tells them once its loop has ended

  // A fresh Application, since the first already has its quit request set. The counter is shared
  // and still 0, so a final 1 comes from this pump alone.
  Application phone;
  phone.OnQuitting([&] { ++quitting; });
  Push(SDL_APP_TERMINATING);
  EXPECT_FALSE(window.PumpEvents(phone, input));
  EXPECT_EQ(quitting, 1);
}

}  // namespace
}  // namespace camins
