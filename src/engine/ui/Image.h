// An image widget: a picture (or plain colour without one) drawn into its rectangle, whole and
// stretched, whole and undistorted (keep aspect, placed by the pivot), or sliced so that the
// picture's borders keep their size — the rounded backgrounds.
#pragma once

#include "engine/drawing/Sprite.h"
#include "engine/ui/Graphic.h"

namespace camins {

enum class ImageType { Simple, Sliced };

class Image : public Graphic {
 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  // Sliced borders are drawn this many times smaller (larger values give tighter corners).
  float pixelsPerUnitMultiplier = 1;
  bool fillCenter = true;

  // The part of the rectangle the picture covers, in the element's units.
  Rect DrawRect();
  void Paint(const PaintContext& ctx) override;

 private:
  void PaintSliced(const PaintContext& ctx, const Rect& r, Color c);
};

}  // namespace camins
