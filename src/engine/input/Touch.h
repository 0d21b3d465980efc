// One finger on the screen as a frame sees it: which finger, what it did since the last frame,
// and where it is in screen pixels (origin at the top-left corner, y growing downwards).
#pragma once

#include "engine/math/Vector2.h"

namespace camins {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  // Small and stable while the finger is down; freed for a new finger once it has been lifted.
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
  // Movement since the last frame; zero in the frame the finger came down.
  Vector2 deltaPosition;
};

}  // namespace camins
