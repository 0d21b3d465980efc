// The perspective projection of a camera: where a world point falls on the screen, the world
// point under a screen point at a depth, the ray through a screen point. Screen points are pixels
// from the top-left corner, y down, as touches are; depth is the distance along the camera's
// forward.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace camins {

struct CameraView {
  Vector3 position;
  Quaternion rotation;
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  Rect pixelRect{0, 0, 1920, 1080};  // the viewport on the screen, in pixels from the top left

  float aspect() const { return pixelRect.height > 0 ? pixelRect.width / pixelRect.height : 1.f; }
  // x, y in screen pixels and z the depth in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screenAndDepth) const;
  // From the near plane, through the screen point.
  Ray ScreenPointToRay(Vector2 screen) const;
  // Screen pixels that one world unit covers at this depth.
  float PixelsPerUnitAt(float depth) const;

 private:
  Vector3 ViewDirection(Vector2 screen) const;  // view space, z = 1
};

}  // namespace camins
