// Moves by the anchored position, so that the element keeps its anchors on every screen.
#include "map/VisibleSlide.h"

#include <algorithm>

#include "engine/animation/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace camins {

void VisibleSlide::Start() {
  home_ = RectTransform::Of(gameObject()).anchoredPosition();
}

// Without an Animator the element counts as hidden.
float VisibleSlide::Goal() const {
  Animator* anim = gameObject().GetComponent<Animator>();
  return anim && anim->GetBool("Visible") ? 1.f : 0.f;
}

bool VisibleSlide::Animating() const {
  // The exact comparison works because Update clamps shown_ to the goal itself.
  return shown_ != Goal();
}

void VisibleSlide::Update() {
  const float goal = Goal();
  const float step = seconds > 0 ? Time::deltaTime() / seconds : 1.f;
  // Moves at a steady rate from wherever it is, so a change of goal midway turns back without a
  // jump. At 0.3 seconds, a frame of 0.03 adds 0.1.
  shown_ = goal > shown_ ? std::min(goal, shown_ + step) : std::max(goal, shown_ - step);
  // Only the position is eased; shown_ stays linear.
  float e = EaseValue(Ease::InOutSine, shown_);
  RectTransform::Of(gameObject()).SetAnchoredPosition(home_ + hiddenOffset * (1 - e));
}

}  // namespace camins
