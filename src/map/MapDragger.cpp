// Dragging, pinching, springing back and gliding home. The drag works on the follow camera's
// target: the grabbed world point stays under the finger because the camera follows the target.
#include "map/MapDragger.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "map/MapController.h"

namespace camins {

namespace {
// Moves the follow camera's target and zoom while isDragging is set, which the map controller
// switches on. Update detaches the target and applies drags and pinches; once the fingers are
// gone, Release first springs the zoom back into range and then starts the wait for the glide
// home. The glide hangs the target under the traveller again and clears isDragging, which ends the
// drag mode. The routine handles and the waiting and returning flags keep these steps from
// overlapping.
const char kStartWaitForReturn[] = "StartWaitForReturn";

float Clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}
}  // namespace

MapDragger::MapDragger() {
  RegisterMethod(kStartWaitForReturn, [this] { StartWaitForReturn(); });
}

GameObject* MapDragger::Target() const {
  MapController* c = mapController.Get();
  return c ? c->CamTarget.Get() : nullptr;
}

GameObject* MapDragger::TravellerObject() const {
  MapController* c = mapController.Get();
  PlayerController* p = c ? c->player.Get() : nullptr;
  return p ? &p->gameObject() : nullptr;
}

// Without a camera the zoom counts as defaultZoom, which lets the glide home finish instead of
// waiting for a zoom that cannot change.
float MapDragger::Fov() const {
  VirtualCamera* cam = vCam.Get();
  return cam ? cam->fieldOfView : defaultZoom;
}

void MapDragger::Fov(float value) {
  if (VirtualCamera* cam = vCam.Get()) cam->fieldOfView = value;
}

void MapDragger::Start() {
  Fov(defaultZoom);
  if (GameObject* target = Target()) target->transform().SetLocalPosition(camOffset);
}

void MapDragger::Update() {
  if (!isDragging || isForceRetrun || pause) return;
  Input& input = Input::Current();
  const int fingers = input.touchCount();
  if (fingers == 0) {
    needRealese = false;
  } else if (needRealese) {
    return;
  }
  // A touch that begins on a widget or a marker belongs to them; needRealese keeps it from
  // dragging until no finger is left.
  if (fingers > 0 && input.GetTouch(0).phase == TouchPhase::Began) {
    MapController* c = mapController.Get();
    if (input.IsPointerOverWidget(input.GetTouch(0).fingerId) ||
        (c && c->GetQuizPointUIOnMouse())) {
      needRealese = true;
      return;
    }
  }

  Vector3 delta;
  GameObject* target = Target();
  // Detached with its world position kept, so a walking traveller does not pull the map along
  // under the finger.
  if (target) target->SetParent(nullptr, true);

  if (fingers == 2) {
    if (resetExtraFovFunction) {
      StopCoroutine(resetExtraFovFunction);
      resetExtraFovFunction = {};
    }
    const Touch& t0 = input.GetTouch(0);
    const Touch& t1 = input.GetTouch(1);
    float previous =
        ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).Magnitude();
    float current = (t0.position - t1.position).Magnitude();
    // With zoomSensivility 1, fingers spreading from 200 to 210 pixels apart narrow the view from
    // 20 to 10 degrees. The default limits here are 5 and 70.
    float fov = Fov() - (current - previous) * zoomSensivility * zoomSensivility;
    Fov(std::clamp(fov, MinZoom - extraZoom, MaxZoom + extraZoom));
    // Drops the grabbed point, so the finger left over from a pinch does not make the map jump: a
    // move counts only after a new touch has set the point.
    touchStart = Vector3::Zero();
  }

  if (fingers == 1) {
    Camera* cam = Camera::main();
    Vector2 pointer = input.mousePosition();
    TouchPhase phase = input.GetTouch(0).phase;
    if (phase == TouchPhase::Began) {
      if (cam) touchStart = cam->ScreenToWorldPoint({pointer.x, pointer.y, DragDepth()});
    } else if (phase == TouchPhase::Moved && touchStart != Vector3::Zero()) {
      if (cam) delta += touchStart - cam->ScreenToWorldPoint({pointer.x, pointer.y, DragDepth()});
    }
  } else if (fingers == 0) {
    Release();
    return;
  }

  // Touching the map drops a waiting or running glide; the wait starts from zero once the fingers
  // are up.
  CancelReturn();
  if (!target) return;
  Vector3 p = target->transform().position();
  float x = p.x + delta.x, y = p.y + delta.y;
  if (Area2D* limits = mapLimits.Get(); limits && !limits->bounds().Contains({x, y, 0})) {
    Vector2 inside = limits->ClosestPoint({x, y});
    x = inside.x;
    y = inside.y;
  }
  target->transform().SetPosition({x, y, p.z + delta.z});
}

// Runs in every frame of drag mode without fingers, so the guards matter: a running spring-back or
// a wait already begun is not started twice. The wait begins only when the zoom is back in range.
void MapDragger::Release() {
  touchStart = Vector3::Zero();
  if (resetExtraFovFunction) return;
  auto springBack = [this](bool toMax) {
    RoutineId id = StartCoroutine(ResetExtraFov(toMax));
    // A spring-back always waits a frame, but a finished one must not leave a stale handle.
    if (Engine::Current().scheduler().IsRunning(id)) resetExtraFovFunction = id;
  };
  if (Fov() > MaxZoom) {
    springBack(true);
  } else if (Fov() < MinZoom) {
    springBack(false);
  } else if (!waitingForReturn && !isReturning) {
    waitingForReturn = true;
    Invoke(kStartWaitForReturn, time_WaitForReturn);
  }
}

void MapDragger::DraggMode(bool flag) {
  if (flag) {
    isDragging = true;
    return;
  }
  isReturning = false;
  isForceRetrun = false;
  needRealese = false;
  isDragging = false;
}

void MapDragger::CancelReturn() {
  if (waitingForReturn) {
    CancelInvoke(kStartWaitForReturn);
    waitingForReturn = false;
  }
  if (isReturning) {
    StopCoroutine(returningFunction);
    isReturning = false;
  }
}

void MapDragger::ForceReturnToPlayer() {
  if (isForceRetrun || !isDragging) return;
  CancelInvoke(kStartWaitForReturn);
  StopAllCoroutines();
  // StopAllCoroutines has ended any spring-back before it could clear this handle itself; left
  // set, it would make Release return early from then on.
  resetExtraFovFunction = {};
  isReturning = true;
  isForceRetrun = true;
  waitingForReturn = false;
  returningFunction = StartCoroutine(ReturnToStartPosition());
}

void MapDragger::StartWaitForReturn() {
  waitingForReturn = false;
  returningFunction = StartCoroutine(ReturnToStartPosition());
}

Routine MapDragger::ResetExtraFov(bool resetToMax) {
  Log::Info("DESFOVEANDO");
  float t = 0;
  const float f = Fov();
  // The last step lands on the limit itself, so rounding can never keep the loop going.
  if (resetToMax) {
    while (Fov() > MaxZoom) {
      t += Time::deltaTime();
      float c = Clamp01(t / 0.65f);
      // Worked from the starting value f, not the current one: from 70 toward 60, t = 0.325 gives
      // c = 0.5 and a view of 65. The way up to MinZoom takes a full second instead of 0.65.
      Fov(c >= 1 ? MaxZoom : f + c * (MaxZoom - f));
      co_await NextFrame();
    }
  } else {
    while (Fov() < MinZoom) {
      t += Time::deltaTime();
      float c = Clamp01(t);
      Fov(c >= 1 ? MinZoom : f + c * (MinZoom - f));
      co_await NextFrame();
    }
  }
  resetExtraFovFunction = {};
}

Routine MapDragger::ReturnToStartPosition() {
  isReturning = true;
  GameObject* home = TravellerObject();
  // Under the traveller the local position is the offset from it, so the glide ends at the right
  // place even if the traveller walks meanwhile.
  if (GameObject* target = Target(); target && home) target->SetParent(home, true);
  GameObject* target = Target();
  const Vector3 startPos = target ? target->transform().localPosition() : Vector3::Zero();
  const Vector3 endPos = camOffset;
  float t = 0;
  const float f = Fov();
  for (;;) {
    target = Target();
    // Exact comparison works here because the last steps write endPos and defaultZoom themselves.
    // Both have to be reached, as the position follows the curve and the zoom runs evenly.
    if ((!target || target->transform().localPosition() == endPos) && Fov() == defaultZoom) {
      needRealese = false;
      isDragging = false;
      isReturning = false;
      isForceRetrun = false;
      co_return;
    }
    co_await NextFrame();
    target = Target();
    home = TravellerObject();
    if (target && home && target->parent() != home) target->SetParent(home, true);
    t += Time::deltaTime();
    float u = t / time_ToReturn;
    float e = Clamp01(interpolationCurve.Evaluate(u));
    float c = Clamp01(u);
    // Exactly home at the end, whatever the rounding of the steps before.
    if (target)
      target->transform().SetLocalPosition(e >= 1 ? endPos : startPos + (endPos - startPos) * e);
    // With time_ToReturn 2 and a start at 40 degrees, one second gives c = 0.5 and 40 + 0.5 × (20
    // - 40) = 30.
    Fov(c >= 1 ? defaultZoom : f + c * (defaultZoom - f));
  }
}

}  // namespace camins
