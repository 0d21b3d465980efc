// A widget overlay: the root of a tree of rectangle elements. A screen overlay covers the screen
// (or its camera's viewport) and scales its reference size to it, so that its layout units stay
// the same on every window; its world units are screen pixels counted from the lower left, y up
// like its layout. A world overlay is placed in the world by its transform and seen, and touched,
// through its camera.
#pragma once

#include "engine/cameras/Camera.h"
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace camins {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  // Camera mode: the camera that draws it; world mode: the camera that shows and touches it.
  WeakRef<Camera> worldCamera;
  int sortingOrder = 0;
  Vector2 referenceResolution{1920, 1080};
  // 0 scales by the width only, 1 by the height only, between the two blends them.
  float matchWidthOrHeight = 0.5f;
  // Which cameras draw a world overlay (their culling mask's bit).
  int layer = 0;

  void SetWorldCamera(Camera* camera) { worldCamera = camera ? camera->WeakAs<Camera>() : nullptr; }
  bool isScreenSpace() const { return renderMode != CanvasRenderMode::WorldSpace; }
  bool isRootCanvas() const;

  // Screen pixels per layout unit, for a screen overlay.
  float scaleFactor() const;
  // The part of the screen a screen overlay covers, in screen pixels (from the top left).
  Rect pixelRect() const;
  // The root rectangle's size in layout units.
  Vector2 size() const;
  // The camera through which a world overlay is seen: its own, else the main camera.
  Camera* eventCamera() const;
  // Where a world point of this overlay shows on the screen (pixels from the top left); false
  // behind the camera.
  bool ToScreen(Vector3 world, Vector2& screen) const;

  // Places a screen overlay's root over its part of the screen.
  void SyncRoot();
};

}  // namespace camins
