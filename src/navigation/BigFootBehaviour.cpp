// Rising and sinking of the big-foot figure: one tween at a time along its parent's y.
#include "navigation/BigFootBehaviour.h"

#include "engine/animation/Tweens.h"
#include "engine/core/Engine.h"

namespace camins {

namespace {
constexpr float kHiddenY = -1.95f;
}

void BigFootBehaviour::Show() {
  SlideTo(0);
}

void BigFootBehaviour::Hide() {
  SlideTo(kHiddenY);
}

void BigFootBehaviour::SlideTo(float y) {
  GameObject* sprite = bigfootSprite.Get();
  if (!sprite) return;
  Engine::Current().tweens().Kill(slide_);
  slide_ = TweenLocalMove(sprite->transform(), {0, y, 0}, duration, Ease::InOutQuint);
}

void BigFootBehaviour::OnTriggerEnter(const std::string& otherTag) {
  if (otherTag == "Player") Show();
}

void BigFootBehaviour::OnTriggerExit(const std::string& otherTag) {
  if (otherTag == "Player") Hide();
}

}  // namespace camins
