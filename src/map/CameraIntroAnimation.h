// The map's opening view: the intro virtual camera is live when the map scene starts and hands
// over to the follow camera after a short wait, which also lets the map take touches.
#pragma once

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/routines/Routine.h"

namespace camins {

class MapController;

class CameraIntroAnimation : public Component {
 public:
  WeakRef<MapController> mapController;  // set by the scene
  float waitTime = 1;                    // seconds the intro view is held
  WeakRef<VirtualCamera> introCamera;    // the virtual camera on this object; taken at start

  void Start() override;

  Routine WaitForChangeCamera();
  // Ends the intro: the follow camera, whose priority is above 0, becomes the live one.
  void ChangeCamera();
};

}  // namespace camins
