// The intro's wait runs on game time and does not wait for the map's content: the map takes
// touches once both the intro and the map's start are done.
#include "map/CameraIntroAnimation.h"

#include "engine/core/GameObject.h"
#include "map/MapController.h"

namespace camins {

void CameraIntroAnimation::Start() {
  if (VirtualCamera* cam = gameObject().GetComponent<VirtualCamera>())
    introCamera = cam->WeakAs<VirtualCamera>();
  StartCoroutine(WaitForChangeCamera());
}

Routine CameraIntroAnimation::WaitForChangeCamera() {
  co_await Seconds(waitTime);
  ChangeCamera();
}

void CameraIntroAnimation::ChangeCamera() {
  if (VirtualCamera* cam = introCamera.Get()) cam->priority = 0;
  if (MapController* c = mapController.Get()) c->flagIntroCamera = true;
}

}  // namespace camins
