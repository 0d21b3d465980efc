/*
 * Polls the animator's trigger in Update and chains two scale tweens, growing then settling.
 */
#include "quiz/AppearAnimation.h"

#include "engine/animation/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace camins {

void AppearAnimation::Awake() {
  if (!animator) animator = gameObject().GetComponent<Animator>();
}

void AppearAnimation::Update() {
  if (!animator || !animator->ConsumeTrigger("Appear")) return;
  Transform& t = transform();
  // A repeated trigger must not leave earlier tweens writing the same scale.
  Engine::Current().tweens().KillAll(gameObject().life());
  t.SetLocalScale({startScale, startScale, 1});
  TweenId grow = TweenScale(t, {overshoot, overshoot, 1}, growSeconds, Ease::OutQuad);
  // The object may be gone when growing ends, so the callback holds it weakly.
  WeakRef<GameObject> self = gameObject().Weak();
  const float settle = settleSeconds;
  Engine::Current().tweens().OnComplete(grow, [self, settle] {
    if (GameObject* o = self.Get()) TweenScale(o->transform(), {1, 1, 1}, settle, Ease::InOutSine);
  });
}

}  // namespace camins
