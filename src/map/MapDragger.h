// The map camera dragger: one finger drags the map, two pinch the zoom, and after a while without
// fingers the camera glides back to the traveller. It moves the follow camera's target and its
// field of view, never the camera itself.
#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Area2D.h"
#include "engine/routines/Routine.h"

namespace camins {

class MapController;

class MapDragger : public Component {
 public:
  // ---- Set by the scene.
  WeakRef<MapController> mapController;
  float time_ToReturn = 2;        // seconds of the glide back
  float time_WaitForReturn = 10;  // seconds without fingers before the glide back
  AnimationCurve interpolationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  WeakRef<VirtualCamera> vCam;  // the map's follow camera
  float MaxZoom = 60;           // degrees of field of view
  float MinZoom = 15;
  float defaultZoom = 20;
  float extraZoom = 10;  // how far a pinch may go past the range before springing back
  bool waitingForReturn = false;
  float draggSensivility = 1;  // the drag plane lies draggSensivility × 15 in front of the camera
  float zoomSensivility = 1;   // applied squared
  Vector3 camOffset;           // CamTarget's place under the traveller while following
  WeakRef<Area2D> mapLimits;   // where CamTarget may be dragged

  // ---- Run time.
  Vector3 touchStart;  // world point grabbed when the drag began; zero means none
  RoutineId returningFunction;
  RoutineId resetExtraFovFunction;
  bool needRealese = false;
  bool isDragging = false;
  bool isReturning = false;
  bool isForceRetrun = false;
  bool pause = false;  // set by the map controller while its menu or the settings are open

  MapDragger();

  // After the map controller, which switches the dragger on in the frame a touch begins.
  int ExecutionOrder() const override { return -50; }
  void Start() override;
  void Update() override;

  float Fov() const;
  void Fov(float value);

  // ---- Called by the map controller.
  void DraggMode(bool flag);
  // Cancels a pending or running glide back; the target stays where it is.
  void CancelReturn();
  // Glides back at once and ignores touches until the target is home.
  void ForceReturnToPlayer();
  // Called by name after time_WaitForReturn seconds.
  void StartWaitForReturn();

  // ---- Routines.
  Routine ResetExtraFov(bool resetToMax);
  Routine ReturnToStartPosition();

 private:
  GameObject* Target() const;
  GameObject* TravellerObject() const;
  // Depth of the drag plane in front of the main camera.
  float DragDepth() const { return draggSensivility * 15; }
  // The frames without fingers: spring back, or start waiting for the glide back.
  void Release();
};

}  // namespace camins
