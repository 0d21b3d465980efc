// What one frame draws, in order: the scene walked once for cameras, virtual cameras, drawables
// and overlays, then the steps — the main camera's view, its overlay cameras, the screen
// overlays. Drawing runs the steps forwards; finding the widget under a finger runs them backwards.
#pragma once

#include <optional>
#include <vector>

#include "engine/cameras/Projector.h"
#include "engine/drawing/Affine.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace camins {

class Camera;
class CameraBrain;
class Canvas;
class Component;
class Drawable;
class GameObject;
class VirtualCamera;

struct PlacedDrawable {
  Drawable* drawable;
  Affine world;
  std::size_t order;  // hierarchy order, for ties
};

struct PlacedCanvas {
  Canvas* canvas;
  Affine world;
  std::size_t order;
};

// A widget or a drawable inside an overlay, with its placement and the clip of its masks.
struct OverlayItem {
  Component* component;
  Affine world;
  std::optional<Rect> clip;  // output pixels
};

struct FrameScene {
  std::vector<Camera*> cameras;
  std::vector<VirtualCamera*> virtualCameras;
  std::vector<CameraBrain*> brains;
  std::vector<PlacedDrawable> drawables;  // outside overlays
  std::vector<PlacedCanvas> canvases;     // root overlays

  // `overlaysOnly`: cameras and root overlays alone, their placements left to the caller.
  static FrameScene Collect(bool overlaysOnly = false);
};

struct DrawStep {
  enum class Kind { ClearViewport, World, Overlay } kind;
  Projector projector;
  std::optional<Rect> clip;  // output pixels
  Color clearColor;
  std::vector<PlacedDrawable> drawables;  // World, in drawing order
  const PlacedCanvas* canvas = nullptr;   // Overlay
};

class FramePlan {
 public:
  // `screen` is the output size in pixels.
  FramePlan(const FrameScene& scene, Vector2 screen);
  const std::vector<DrawStep>& steps() const { return steps_; }
  bool hasMainCamera() const { return hasMainCamera_; }

  // The overlay's widgets and drawables in drawing order.
  static std::vector<OverlayItem> OverlayItems(const DrawStep& step);

 private:
  void AddCamera(const FrameScene& scene, Camera& camera, const Rect& viewport, bool base);

  std::vector<DrawStep> steps_;
  Vector2 screen_;
  bool hasMainCamera_ = false;
};

}  // namespace camins
