// Without a drawing service there is nothing to decode pictures with, and nothing to show them:
// logic-only runs (tests, tools) get empty pictures without a complaint.
#include "navigation/MapPictures.h"

#include "engine/drawing/Graphics.h"
#include "engine/drawing/Pictures.h"

namespace camins {

Sprite MapPictures::Picture(const std::string& file, float pixelsPerUnit) {
  if (!Graphics::HasCurrent()) return {};
  return Pictures::Load("pictures/map/" + file, {0.5f, 0.5f}, pixelsPerUnit);
}

MapPictures MapPictures::Load() {
  MapPictures p;
  p.disc = Picture("marker-disc.png");
  p.hollow = Picture("marker-hollow.png");
  p.border = Picture("marker-border.png");
  p.borderDone = Picture("marker-border-done.png");
  p.star = Picture("marker-star.png");
  p.shadow = Picture("marker-shadow.png");
  p.destinyRing = Picture("destiny-ring.png", 256 / 4.6f);
  p.destinyArrow = Picture("destiny-arrow.png", 128 / 2.f);
  p.sparkle = Picture("sparkle.png", 64);
  return p;
}

}  // namespace camins
