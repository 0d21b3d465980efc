// The traveller: stands on a quiz point, walks the shortest waypoint path to another one leg by
// leg with a speed-up and turns, and tells what lies below it ("SetAccesButton") where it arrived.
#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/TweenManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "navigation/NodeComponent.h"
#include "navigation/QuizPointUI.h"
#include "navigation/SelectedDestiny.h"

namespace camins {

// Messages to its own object and everything below it: "Hide", without argument, when a walk
// starts; "SetAccesButton", with the reached QuizPointUI*, when a walk ends and when placed.
class PlayerController : public Component {
 public:
  // ---- Set by the scene.
  float acelerationTime = 1;  // seconds from minSpeed to maxSpeed
  float minSpeed = 1;         // world units per second
  float maxSpeed = 40;
  WeakRef<GameObject> actor;  // the visible figure, turned to face left or right
  Vector3 positionOffset;     // added to a quiz point's standing position
  WeakRef<Animator> anim;     // bool "Moving"
  bool left = true;           // facing left is 0 degrees about y, facing right 180
  float rotationTime = 0.35f;

  // ---- Run time.
  float currentSpeed = 0;
  float currentAcelerationTime = 0;
  WeakRef<SelectedDestiny> destinyMark;  // set by the scene; detached at start-up
  std::vector<WeakRef<NodeComponent>> listPositions;
  WeakRef<QuizPointUI> targetPoint;   // the final destination of the present or last walk
  WeakRef<QuizPointUI> currentPoint;  // where it stands, or the end of the leg it walks
  WeakRef<QuizPointUI> lastPoint;     // the start of the leg it walks
  RoutineId moving;                   // the walking routine; empty while standing
  // The object tagged "MapController"; taken at start-up, read by nothing here.
  WeakRef<GameObject> mapController;

  // Start-up: finds the map controller and leaves the destination marker where it is put.
  void Start() override;

  Vector3 Position() const { return transform().position(); }
  bool isTraveling() const { return static_cast<bool>(moving); }
  // The ID of currentPoint; -1 before the traveller has been placed.
  int currentQuizPointID() const;

  // ---- Called by the map controller.
  // Places the traveller on `point` without walking, facing as `left` says (which it keeps).
  void SetPosition(QuizPointUI& point, bool isLeft);
  // Walks to `toPoint`, or redirects the walk under way from the nearer end of its leg.
  void Move(QuizPointUI& toPoint);
  // Stops the walk where it is; the figure's state, the speed and the marker stay as they are.
  void CancelMoving();

  void SetAnimationMove(bool flag);
  // Turns the figure with a tween of rotationTime; a newer turn replaces one under way.
  void RotatePlayer(bool isLeft);

 private:
  // The walking routine that Move starts: one step per frame.
  Routine MoveOnPath();
  // Decides from which end of the present leg a redirected walk starts.
  void GetNearestNode(QuizPointUI& toPoint);
  static float FacingAngle(bool isLeft) { return isLeft ? 0.f : 180.f; }

  TweenId turn_;
};

}  // namespace camins
