// A newer trigger replaces a slide under way, so the element always heads for the latest place.
#include "map/ShowHideSlide.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace camins {

// The place set in the scene is read before any slide, as every later target is counted from it.
void ShowHideSlide::Start() {
  home_ = RectTransform::Of(gameObject()).anchoredPosition();
}

void ShowHideSlide::Update() {
  Animator* anim = gameObject().GetComponent<Animator>();
  if (!anim) return;
  // Hide is taken before Show, so when both are set in one frame the element ends up in its place.
  if (anim->ConsumeTrigger("Hide")) SlideTo(hiddenOffset);
  if (anim->ConsumeTrigger("Show")) SlideTo({0, 0});
}

// Only looks at the triggers without consuming them; Update still has to act on them.
bool ShowHideSlide::Animating() const {
  Animator* anim = gameObject().GetComponent<Animator>();
  return anim && (anim->IsTriggerSet("Show") || anim->IsTriggerSet("Hide"));
}

void ShowHideSlide::SlideTo(Vector2 offset) {
  TweenManager& tweens = Engine::Current().tweens();
  tweens.Kill(slide_);
  RectTransform* rt = &RectTransform::Of(gameObject());
  // Shared by both callbacks: the first stores the position the slide leaves from, the second
  // reads it at every step.
  auto from = std::make_shared<Vector2>();
  const Vector2 to = home_ + offset;
  slide_ = tweens.To(
      gameObject().life(), seconds, Ease::InOutSine, [rt, from] { *from = rt->anchoredPosition(); },
      [rt, from, to](float t) { rt->SetAnchoredPosition(Vector2::Lerp(*from, to, t)); });
}

}  // namespace camins
