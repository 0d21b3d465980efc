// The size of the screen in pixels, for game code; the drawing service's output, or the
// reference size 1920 × 1080 when nothing draws (logic tests).
#pragma once

#include "engine/math/Vector2.h"

namespace camins {

class Screen {
 public:
  static int width();
  static int height();
  static Vector2 size();
};

}  // namespace camins
