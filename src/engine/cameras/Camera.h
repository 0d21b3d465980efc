// A camera on a scene object: perspective with a vertical field of view, a viewport rectangle in
// screen fractions (origin at the lower left), and a list of overlay cameras drawn over its
// picture in list order. The main camera is the first shown camera tagged "MainCamera". Screen
// points are pixels from the top-left corner, y down, as touches are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cameras/CameraView.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace camins {

enum class CameraRenderType { Base, Overlay };

class Camera : public Component {
 public:
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Rect rect{0, 0, 1, 1};
  Color backgroundColor = Color::Hex(0x1d2b3a);
  bool clearWithBackground = true;
  // Drawables and world overlays whose layer bit is in the mask are seen by this camera.
  std::uint32_t cullingMask = ~0u;
  CameraRenderType renderType = CameraRenderType::Base;
  std::vector<WeakRef<Camera>> cameraStack;

  static Camera* main();
  // A shown object tagged "MainCamera" with a camera and the brain that follows virtual cameras.
  static Camera& CreateMain(const std::string& name = "Main Camera", Vector3 position = {0, 0, -10},
                            float fieldOfView = 60);

  void AddToStack(Camera& overlay);
  void RemoveFromStack(Camera& overlay);

  // The viewport in screen pixels (from the top left).
  Rect pixelRect() const;
  float aspect() const;
  CameraView View() const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screenAndDepth) const;
  Ray ScreenPointToRay(Vector2 screen) const;
};

}  // namespace camins
