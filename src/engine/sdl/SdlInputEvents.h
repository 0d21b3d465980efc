// Turns SDL's finger, mouse, wheel and keyboard events into the input service's raw events, in
// screen pixels of the renderer's output (finger events come in fractions of the window).
#pragma once

#include <SDL_events.h>

#include <map>
#include <utility>

#include "engine/input/Input.h"

namespace camins::sdl {

class SdlInputEvents {
 public:
  // The renderer's output size in pixels and the window's size in points (they differ on
  // high-density screens).
  void SetSizes(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);

  // True when the event was an input event.
  bool Handle(const SDL_Event& e, Input& input);

 private:
  Input::Source SourceOf(SDL_TouchID touch, SDL_FingerID finger, bool forget);
  Vector2 FromPoints(int x, int y) const;

  std::map<std::pair<SDL_TouchID, SDL_FingerID>, Input::Source> fingers_;
  Input::Source nextSource_ = 1;
  float pixelWidth_ = 1, pixelHeight_ = 1;
  float pointScaleX_ = 1, pointScaleY_ = 1;
};

}  // namespace camins::sdl
