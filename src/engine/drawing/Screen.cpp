/*
 * Answers the screen size from the current Graphics, asked anew each call, fractions cut off for
 * single sides.
 */
#include "engine/drawing/Screen.h"

#include "engine/drawing/Graphics.h"

namespace camins {

Vector2 Screen::size() {
  if (Graphics::HasCurrent()) return Graphics::Current().screenSize();
  return {1920, 1080};
}

int Screen::width() {
  return int(size().x);
}

int Screen::height() {
  return int(size().y);
}

}  // namespace camins
