// Keeps an upright part of the map (a marker's face, the destination arrow) turned to the main
// camera, so that it reads as a round badge however steeply the camera looks down on the map.
#pragma once

#include "engine/cameras/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

namespace camins {

class FaceCamera : public Component {
 public:
  void Start() override { Turn(); }
  void Update() override { Turn(); }

 private:
  void Turn();
  WeakRef<Camera> camera_;
};

}  // namespace camins
