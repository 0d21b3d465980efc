// Keeps a camera's picture in the scene's proportions on any screen: every frame its viewport is
// the largest centred rectangle of those proportions, with bands in the clearing colour around it.
#pragma once

#include "engine/cameras/Camera.h"
#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace camins {

class AdaptiveCamera : public Component {
 public:
  float w = 16;
  float h = 9;
  Camera* camera = nullptr;

  void Awake() override;
  void Update() override;

  // The viewport (fractions of the screen, origin bottom left) for a screen of that size.
  static Rect Viewport(float w, float h, float screenWidth, float screenHeight);
};

}  // namespace camins
