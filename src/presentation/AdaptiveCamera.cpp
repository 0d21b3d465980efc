/*
 * Recomputes the camera's viewport from the current screen size on each update.
 */
#include "presentation/AdaptiveCamera.h"

#include "engine/core/GameObject.h"
#include "engine/drawing/Screen.h"

namespace camins {

void AdaptiveCamera::Awake() {
  camera = gameObject().GetComponent<Camera>();
}

void AdaptiveCamera::Update() {
  if (!camera || Screen::height() <= 0) return;
  camera->rect =
      Viewport(w, h, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

Rect AdaptiveCamera::Viewport(float w, float h, float screenWidth, float screenHeight) {
  float target = w / h;
  float s = (screenWidth / screenHeight) / target;
  // For 16:9 on a 4:3 screen s is 0.75, giving {0, 0.125, 1, 0.75}: full width, bands above and
  // below.
  if (s < 1) return {0, (1 - s) * 0.5f, 1, s};
  return {(1 - 1 / s) * 0.5f, 0, 1 / s, 1};
}

}  // namespace camins
