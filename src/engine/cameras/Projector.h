// How one drawing pass maps world points to output pixels (origin top left, y down): through a
// camera, or flat for screen overlays, whose world units are already screen pixels (y up).
#pragma once

#include "engine/cameras/CameraView.h"
#include "engine/math/Vector2.h"

namespace camins {

class Projector {
 public:
  static Projector Flat(float screenHeight) {
    Projector p;
    p.screenHeight_ = screenHeight;
    return p;
  }
  static Projector Through(const CameraView& view, float screenHeight) {
    Projector p;
    p.perspective_ = true;
    p.view_ = view;
    p.screenHeight_ = screenHeight;
    return p;
  }

  // False when the point is not in front of the camera.
  bool ToPixels(Vector3 world, Vector2& out) const {
    if (!perspective_) {
      out = {world.x, screenHeight_ - world.y};
      return true;
    }
    Vector3 s = view_.WorldToScreenPoint(world);
    out = {s.x, s.y};
    return s.z >= view_.nearClipPlane;
  }
  float PixelsPerUnit(Vector3 world) const {
    return perspective_ ? view_.PixelsPerUnitAt(Depth(world)) : 1.f;
  }
  float Depth(Vector3 world) const {
    return perspective_ ? (view_.rotation.Inverse() * (world - view_.position)).z : 0.f;
  }
  bool perspective() const { return perspective_; }
  // The camera's view, for perspective passes.
  const CameraView& view() const { return view_; }
  float screenHeight() const { return screenHeight_; }

 private:
  bool perspective_ = false;
  CameraView view_;
  float screenHeight_ = 0;
};

}  // namespace camins
