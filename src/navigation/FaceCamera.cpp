// Takes the camera's whole rotation, so the part lies in a plane parallel to the screen.
#include "navigation/FaceCamera.h"

#include "engine/core/GameObject.h"

namespace camins {

void FaceCamera::Turn() {
  if (!camera_)
    if (Camera* main = Camera::main()) camera_ = main->WeakAs<Camera>();
  if (Camera* cam = camera_.Get()) transform().SetRotation(cam->transform().rotation());
}

}  // namespace camins
