// The named easings of tweens; the default is the tweening library's usual quadratic ease-out.
#pragma once

namespace camins {

enum class Ease { Default, Linear, InOutSine, OutSine, InOutQuint, OutQuad };

// The eased fraction for a fraction t of the duration (t from 0 to 1).
float EaseValue(Ease ease, float t);

}  // namespace camins
