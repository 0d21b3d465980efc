// Clips the drawing (and the touches) of an element's descendants to the element's rectangle on
// the screen: the window of a scroll list.
#pragma once

#include "engine/core/Component.h"

namespace camins {

class RectMask : public Component {};

}  // namespace camins
