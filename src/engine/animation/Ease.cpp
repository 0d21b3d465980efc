/*
 * Maps a tween's linear progress to a point on the chosen easing curve, with the curved shapes
 * computed by the tweeny library.
 */
#include "engine/animation/Ease.h"

#include <tweeny/easing.h>

#include <algorithm>

namespace camins {

float EaseValue(Ease ease, float t) {
  // Progress outside the range is held at the nearer end, so 1.2 is eased as 1.
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InOutSine:
      return tweeny::easing::sinusoidalInOut.run(t, 0.f, 1.f);
    case Ease::OutSine:
      return tweeny::easing::sinusoidalOut.run(t, 0.f, 1.f);
    case Ease::InOutQuint:
      return tweeny::easing::quinticInOut.run(t, 0.f, 1.f);
    case Ease::Default:
    case Ease::OutQuad:
      return tweeny::easing::quadraticOut.run(t, 0.f, 1.f);
  }
  return t;
}

}  // namespace camins
