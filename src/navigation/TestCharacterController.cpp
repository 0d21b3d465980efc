// Each frame the figure follows the input axes; a change of horizontal direction starts a turn.
#include "navigation/TestCharacterController.h"

#include "engine/animation/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace camins {

void TestCharacterController::Start() {
  if (Animator* own = gameObject().GetComponent<Animator>()) anim = own->WeakAs<Animator>();
}

void TestCharacterController::Update() {
  Animator* a = anim.Get();
  // Cleared each frame and set again below by any axis in use, so the animation stops in the first
  // frame without input.
  if (a) a->SetBool("Moving", false);
  const Input& input = Input::Current();
  const char* axes[] = {"Horizontal", "Vertical", "Mouse ScrollWheel"};
  const Vector3 along[] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
  // Scaling by the frame time makes the speed units per second, whatever the frame rate. Each axis
  // adds its own step, so a diagonal covers more ground than a straight line.
  float step = speed * Time::deltaTime();
  for (int i = 0; i < 3; ++i) {
    float value = input.GetAxis(axes[i]);
    if (value == 0) continue;
    transform().SetPosition(transform().position() + along[i] * (value * step));
    if (a) a->SetBool("Moving", true);
  }
  float horizontal = input.GetAxis("Horizontal");
  // Comparing with the current facing starts one turn per change of direction; otherwise a held
  // key would restart it each frame. Without horizontal input the facing stays.
  if (horizontal > 0 && left)
    Turn(false);
  else if (horizontal < 0 && !left)
    Turn(true);
}

void TestCharacterController::Turn(bool toLeft) {
  left = toLeft;
  // A newer turn replaces one under way.
  Engine::Current().tweens().Kill(turn_);
  turn_ = TweenRotate(transform(), {0, toLeft ? 0.f : 180.f, 0}, rotationTime);
}

}  // namespace camins
