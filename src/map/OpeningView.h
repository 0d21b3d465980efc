// The map's opening view: the intro camera placed, for the window's own shape, so that every
// marker shows whole and clear of the board, the menu button and the hint (their places are
// given as rectangles that never move), with at least the land's full height in view.
#pragma once

#include <vector>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace camins {

class QuizPointUI;

class OpeningView : public Component {
 public:
  WeakRef<VirtualCamera> camera;                // the intro camera, on this object
  std::vector<WeakRef<QuizPointUI>> markers;    // scene
  std::vector<WeakRef<RectTransform>> keepOut;  // scene: where the overlays stand when shown
  float minHeight = 0;                          // world units: the land's height

  // Until the intro hands over, follows the window's size.
  void Update() override;

  // The camera's position (looking along +z at the plane z = 0) that shows `markers` (world
  // rectangles) inside `screen` pixels, clear of `keepOut` (screen rectangles, y down) by
  // `margin` pixels, as close as it can.
  static Vector3 Fit(const std::vector<Rect>& markers, const std::vector<Rect>& keepOut,
                     Vector2 screen, float fieldOfView, float minHeight, float margin);
};

}  // namespace camins
