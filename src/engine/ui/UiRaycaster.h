// What is under a finger among the widgets, for the input layer: the shown touch-target graphics
// at a screen point (pixels from the top left, y down, as touches are), topmost first, and the
// control or scroll list that a touch there reaches. Without a drawing service nothing is ever
// under a finger.
#pragma once

#include <vector>

#include "engine/math/Vector2.h"

namespace camins {

class Graphic;
class ScrollRect;
class Selectable;

class UiRaycaster {
 public:
  static std::vector<Graphic*> RaycastAll(Vector2 screen);
  static Graphic* Raycast(Vector2 screen);
  // The test whether a finger at this point is over a widget.
  static bool IsPointerOverWidget(Vector2 screen);
  // The control of the topmost graphic (the graphic's object or a parent's), if any; a control
  // that is not interactable is returned too, and takes the touch without acting on it.
  static Selectable* SelectableAt(Vector2 screen);
  static ScrollRect* ScrollRectAt(Vector2 screen);
};

}  // namespace camins
