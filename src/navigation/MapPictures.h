// The pictures of the map's markers and destination sign, loaded once per map from
// assets/pictures/map/ (drawn as SVG, rendered to PNG by scripts/make-media).
#pragma once

#include <string>

#include "engine/drawing/Sprite.h"

namespace camins {

struct MapPictures {
  // A marker's pictures are 256 pixels across for 3.4 world units.
  static constexpr float kMarkerPixelsPerUnit = 256 / 3.4f;

  Sprite disc;        // white, tinted with the subject colour
  Sprite hollow;      // light centre of a quiz point not passed yet
  Sprite border;      // its thin border
  Sprite borderDone;  // gold border and tick of a passed quiz point
  Sprite star;        // a perfect quiz point
  Sprite shadow;      // under a marker, on the ground
  Sprite destinyRing;
  Sprite destinyArrow;
  Sprite sparkle;  // white, tinted by the particle effects

  // Every picture, or empty ones (nothing drawn) where no drawing service runs. A picture that
  // cannot be read is logged and left empty.
  static MapPictures Load();
  // A picture of that folder by file name, e.g. "marker-star.png".
  static Sprite Picture(const std::string& file, float pixelsPerUnit = kMarkerPixelsPerUnit);
};

}  // namespace camins
