/*
 * Translates SDL events into calls on Input, with positions in output pixels. SetSizes has to be
 * called first and after each resize, since Handle scales with the sizes it stored: fingers by the
 * output size, the mouse by the ratio of pixels to points. Handle also keeps a number for each
 * finger from its first event until it lifts.
 */
#include "engine/sdl/SdlInputEvents.h"

#include <SDL_mouse.h>
#include <SDL_touch.h>

#include <optional>

namespace camins::sdl {

namespace {
// Scancodes name places on the keyboard, so the four letters stay in the same places on any
// layout.
std::optional<Key> KeyOf(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_S:
      return Key::S;
    default:
      return std::nullopt;
  }
}
}  // namespace

void SdlInputEvents::SetSizes(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
  pixelWidth_ = static_cast<float>(pixelWidth);
  pixelHeight_ = static_cast<float>(pixelHeight);
  // An output 2000 pixels wide in a window of 1000 points gives 2, so the mouse at point 150 is at
  // pixel 300. A width of zero gives 1 instead of a division by zero.
  pointScaleX_ = windowWidth > 0 ? pixelWidth_ / static_cast<float>(windowWidth) : 1.f;
  pointScaleY_ = windowHeight > 0 ? pixelHeight_ / static_cast<float>(windowHeight) : 1.f;
}

Vector2 SdlInputEvents::FromPoints(int x, int y) const {
  return {static_cast<float>(x) * pointScaleX_, static_cast<float>(y) * pointScaleY_};
}

// Numbers are not reused: with fingers 1 and 2 down, lifting 1 and touching again gives 3. The
// device is part of the key because finger ids are told apart only within one.
Input::Source SdlInputEvents::SourceOf(SDL_TouchID touch, SDL_FingerID finger, bool forget) {
  auto key = std::make_pair(touch, finger);
  auto it = fingers_.find(key);
  if (it == fingers_.end()) it = fingers_.emplace(key, nextSource_++).first;
  Input::Source source = it->second;
  if (forget) fingers_.erase(it);
  return source;
}

// True means the event was of an input kind, even if nothing was passed on, as with a right click
// or an unmapped key.
bool SdlInputEvents::Handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Vector2 at{e.tfinger.x * pixelWidth_, e.tfinger.y * pixelHeight_};
      Input::Source s = SourceOf(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERUP);
      if (e.type == SDL_FINGERDOWN) input.InjectFingerDown(s, at);
      if (e.type == SDL_FINGERMOTION) input.InjectFingerMove(s, at);
      if (e.type == SDL_FINGERUP) input.InjectFingerUp(s, at);
      return true;
    }
    // Mouse events that SDL makes up from touches would count every finger twice.
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        input.InjectMouseMove(FromPoints(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        input.InjectMouseButton(e.type == SDL_MOUSEBUTTONDOWN, FromPoints(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEWHEEL:
      // A flipped wheel reports the opposite sign; negating it gives one direction on all systems.
      if (e.wheel.which != SDL_TOUCH_MOUSEID)
        input.InjectWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY
                                                                      : e.wheel.preciseY);
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // SDL repeats key-down events while a key is held, and these repeats are passed on too.
      if (auto key = KeyOf(e.key.keysym.scancode)) input.InjectKey(*key, e.type == SDL_KEYDOWN);
      return true;
    default:
      return false;
  }
}

}  // namespace camins::sdl
