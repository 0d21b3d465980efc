// The traveller's walk. A leg's direction is fixed when the leg begins and the leg ends by
// snapping onto its end, so rounding never leaves the figure short of a quiz point.
#include "navigation/PlayerController.h"

#include <algorithm>

#include "engine/animation/Tweens.h"
#include "engine/base/GameError.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "navigation/Graph.h"

namespace camins {

namespace {

NodeComponent* NodeOf(const WeakRef<QuizPointUI>& point) {
  QuizPointUI* p = point.Get();
  return p ? p->node.Get() : nullptr;
}

std::vector<WeakRef<NodeComponent>> Handles(const std::vector<NodeComponent*>& path) {
  std::vector<WeakRef<NodeComponent>> out;
  out.reserve(path.size());
  for (NodeComponent* n : path) out.push_back(n->WeakAs<NodeComponent>());
  return out;
}

// The marker on a waypoint's object; every waypoint of a map carries one.
QuizPointUI* MarkerOf(const WeakRef<NodeComponent>& node) {
  NodeComponent* n = node.Get();
  return n ? n->gameObject().GetComponent<QuizPointUI>() : nullptr;
}

}  // namespace

void PlayerController::Start() {
  if (GameObject* controller = FindWithTag("MapController")) mapController = controller->Weak();
  if (SelectedDestiny* mark = destinyMark.Get(); mark && mark->gameObject().IsChildOf(gameObject()))
    mark->gameObject().SetParent(nullptr, true);
}

int PlayerController::currentQuizPointID() const {
  QuizPointUI* p = currentPoint.Get();
  return p ? p->id : -1;
}

void PlayerController::SetAnimationMove(bool flag) {
  if (Animator* a = anim.Get()) a->SetBool("Moving", flag);
}

void PlayerController::RotatePlayer(bool isLeft) {
  left = isLeft;
  GameObject* figure = actor.Get();
  if (!figure) return;
  // Two turns under way would fight over the figure; the newer one decides.
  Engine::Current().tweens().Kill(turn_);
  turn_ = TweenRotate(figure->transform(), {0, FacingAngle(isLeft), 0}, rotationTime);
}

void PlayerController::SetPosition(QuizPointUI& point, bool /*isLeft*/) {
  SetAnimationMove(false);
  targetPoint = currentPoint = lastPoint = point.WeakAs<QuizPointUI>();
  transform().SetPosition(point.PlayerPosition() + positionOffset);
  // A figure placed anew shows its stored facing at once rather than turning into it.
  if (GameObject* figure = actor.Get()) {
    Engine::Current().tweens().Kill(turn_);
    figure->transform().SetEulerAngles({0, FacingAngle(left), 0});
  }
  gameObject().SendMessage("SetAccesButton", targetPoint.Get());
}

void PlayerController::Move(QuizPointUI& toPoint) {
  if (moving) {
    GetNearestNode(toPoint);
    StopCoroutine(moving);
    moving = {};
  }
  NodeComponent* from = NodeOf(currentPoint);
  if (!from) throw ArgumentNullError("currentPoint");
  auto path = Graph::Breadthwise(from, toPoint.node.Get());
  targetPoint = toPoint.WeakAs<QuizPointUI>();
  if (path) {
    listPositions = Handles(*path);
  } else {
    listPositions = {toPoint.node};
    Log::Error("There isn't a path to this node");
  }
  RoutineId walk = StartCoroutine(MoveOnPath());
  // A walk that ended within its first step has already emptied `moving`.
  if (Engine::Current().scheduler().IsRunning(walk)) moving = walk;
}

void PlayerController::CancelMoving() {
  StopCoroutine(moving);
  moving = {};
}

void PlayerController::GetNearestNode(QuizPointUI& toPoint) {
  NodeComponent* from = NodeOf(currentPoint);
  if (!from) throw ArgumentNullError("currentPoint");
  auto path = Graph::Breadthwise(from, toPoint.node.Get());
  listPositions = path ? Handles(*path) : std::vector<WeakRef<NodeComponent>>{};
  NodeComponent* legStart = NodeOf(lastPoint);
  // Turning back pays only when the new route runs back through the leg's start.
  if (!path || !legStart || std::find(path->begin(), path->end(), legStart) == path->end()) return;
  if (lastPoint == &toPoint) {
    currentPoint = lastPoint;
    return;
  }
  float toStart = Vector3::Distance(Position(), lastPoint->PlayerPosition());
  float toEnd = Vector3::Distance(Position(), currentPoint->PlayerPosition());
  if (toStart < toEnd) currentPoint = lastPoint;
}

Routine PlayerController::MoveOnPath() {
  if (SelectedDestiny* mark = destinyMark.Get(); mark && targetPoint)
    mark->SetOnPoint(targetPoint->transform().position());
  gameObject().SendMessage("Hide");
  // A redirected walk is still "Moving" and keeps its speed.
  Animator* a = anim.Get();
  if (!a || !a->GetBool("Moving")) {
    currentSpeed = minSpeed;
    currentAcelerationTime = 0;
  }
  SetAnimationMove(true);

  const std::vector<WeakRef<NodeComponent>> legs = listPositions;
  for (const WeakRef<NodeComponent>& leg : legs) {
    QuizPointUI* q = MarkerOf(leg);
    if (!q) {
      Log::Error(leg ? "waypoint \"" + leg->gameObject().name() + "\" has no quiz point marker"
                     : std::string("a waypoint of the walk is gone"));
      continue;
    }
    Vector3 endPos = q->PlayerPosition() + positionOffset;
    Vector3 startPos = Position();
    lastPoint = currentPoint;
    currentPoint = q->WeakAs<QuizPointUI>();
    Vector3 direction = (endPos - startPos).Normalized();

    while (Position() != endPos) {
      float dt = Time::deltaTime();
      if (currentSpeed < maxSpeed) {
        currentAcelerationTime += dt;
        float t = std::clamp(currentAcelerationTime / acelerationTime, 0.f, 1.f);
        currentSpeed = minSpeed + (maxSpeed - minSpeed) * t;
      }
      float x = Position().x;
      if (x < endPos.x && left)
        RotatePlayer(false);
      else if (x > endPos.x && !left)
        RotatePlayer(true);

      if (Vector3::Distance(Position(), endPos) < currentSpeed * dt) {
        transform().SetPosition(endPos);
        break;
      }
      transform().SetPosition(Position() + direction * (currentSpeed * dt));
      co_await NextFrame();
    }
  }

  SetAnimationMove(false);
  currentSpeed = minSpeed;
  currentAcelerationTime = 0;
  if (SelectedDestiny* mark = destinyMark.Get()) mark->Hide();
  moving = {};
  gameObject().SendMessage("SetAccesButton", targetPoint.Get());
}

}  // namespace camins
