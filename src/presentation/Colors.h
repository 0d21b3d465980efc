// The three colours of one school subject.
#pragma once

#include "engine/math/Color.h"

namespace camins {

struct Colors {
  Color letterColor;  // single elements: markers, score board, access panel
  Color darkColor;    // backdrops tagged "darkColor", texts tagged "letterColor"
  Color screenColor;  // backdrops tagged "ScreenColor"
};

}  // namespace camins
