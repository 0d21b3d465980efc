/*
 * Converts between world points and screen pixels for a perspective view. ViewDirection turns a
 * pixel into a view-space direction, which the unprojecting methods scale and rotate into the
 * world; WorldToScreenPoint runs the same steps backwards.
 */
#include "engine/cameras/CameraView.h"

#include <cmath>

namespace camins {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

Vector3 CameraView::ViewDirection(Vector2 s) const {
  float t = std::tan(fieldOfView * 0.5f * kDegToRad);
  // Maps the viewport to -1 to 1: in one 1920 wide starting at 0, pixel 960 gives 0 and 1920 gives
  // 1. An empty viewport counts as its centre.
  float nx = pixelRect.width > 0 ? (s.x - pixelRect.x) / pixelRect.width * 2.f - 1.f : 0.f;
  float ny = pixelRect.height > 0 ? 1.f - (s.y - pixelRect.y) / pixelRect.height * 2.f : 0.f;
  return {nx * t * aspect(), ny * t, 1.f};
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = rotation.Inverse() * (world - position);
  float t = std::tan(fieldOfView * 0.5f * kDegToRad);
  // Avoids dividing by zero for a point level with the camera; the returned depth is still the
  // real v.z.
  float z = std::fabs(v.z) > 1e-6f ? v.z : 1e-6f;
  float nx = v.x / (z * t * aspect());
  float ny = v.y / (z * t);
  return {pixelRect.x + (nx + 1.f) * 0.5f * pixelRect.width,
          pixelRect.y + (1.f - ny) * 0.5f * pixelRect.height, v.z};
}

Vector3 CameraView::ScreenToWorldPoint(Vector3 s) const {
  return position + rotation * (ViewDirection({s.x, s.y}) * s.z);
}

Ray CameraView::ScreenPointToRay(Vector2 s) const {
  Vector3 d = ViewDirection(s);
  // As d has z = 1, scaling it by the near distance puts the origin exactly on the near plane.
  return {position + rotation * (d * nearClipPlane), (rotation * d).Normalized()};
}

float CameraView::PixelsPerUnitAt(float depth) const {
  float t = std::tan(fieldOfView * 0.5f * kDegToRad);
  return depth > 1e-6f ? pixelRect.height / (2.f * depth * t) : 0.f;
}

}  // namespace camins
