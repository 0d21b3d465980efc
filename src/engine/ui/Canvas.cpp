/*
 * Fits a screen overlay to its viewport and converts overlay points to screen pixels. The size in
 * layout units is the pixel size divided by the scale factor, and SyncRoot gives the root
 * transform that same scale, so both must come from the same rectangle. Screen rectangles count y
 * down and the overlay's world counts it up, hence the flips against the screen height.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/drawing/Screen.h"
#include "engine/ui/RectTransform.h"

namespace camins {

bool Canvas::isRootCanvas() const {
  for (const GameObject* o = gameObject().parent(); o; o = o->parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

Rect Canvas::pixelRect() const {
  if (renderMode == CanvasRenderMode::ScreenSpaceCamera)
    if (Camera* cam = worldCamera.Get()) return cam->pixelRect();
  Vector2 s = Screen::size();
  return {0, 0, s.x, s.y};
}

float Canvas::scaleFactor() const {
  if (!isScreenSpace()) return 1;
  Rect px = pixelRect();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || px.width <= 0 || px.height <= 0)
    return 1;
  float logW = std::log2(px.width / referenceResolution.x);
  float logH = std::log2(px.height / referenceResolution.y);
  // Blending the logarithms makes doubling and halving cancel out. Twice the reference width at
  // the same height gives 1 and 0, so a match of 0.5 scales by 2 to the power 0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

Vector2 Canvas::size() const {
  if (!isScreenSpace()) {
    auto* rt = gameObject().GetComponent<RectTransform>();
    return rt ? rt->sizeDelta() : Vector2();
  }
  float s = scaleFactor();
  Rect px = pixelRect();
  return {px.width / s, px.height / s};
}

Camera* Canvas::eventCamera() const {
  if (Camera* c = worldCamera.Get()) return c;
  return Camera::main();
}

bool Canvas::ToScreen(Vector3 world, Vector2& screen) const {
  if (isScreenSpace()) {
    screen = {world.x, Screen::size().y - world.y};
    return true;
  }
  Camera* cam = eventCamera();
  if (!cam) return false;
  Vector3 s = cam->WorldToScreenPoint(world);
  screen = {s.x, s.y};
  return s.z > 0;
}

void Canvas::SyncRoot() {
  if (!isScreenSpace()) return;
  Rect px = pixelRect();
  float s = scaleFactor();
  Transform& t = transform();
  Vector2 c = px.center();
  t.SetPosition({c.x, Screen::size().y - c.y, 0});
  t.SetRotation(Quaternion::Identity());
  t.SetLocalScale({s, s, 1});
}

}  // namespace camins
