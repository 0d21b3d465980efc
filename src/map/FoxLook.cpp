// Hops are short arcs with a pause between them, as a small excited animal does.
#include "map/FoxLook.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace camins {

void FoxLook::Start() {
  rest_ = transform().localPosition();
  if (!sprite)
    if (SpriteRenderer* own = gameObject().GetComponent<SpriteRenderer>())
      sprite = own->WeakAs<SpriteRenderer>();
}

void FoxLook::Update() {
  Animator* a = anim.Get();
  if (SpriteRenderer* s = sprite.Get()) s->flipX = a && a->GetBool("LookRight");
  const bool excited = a && a->GetBool("Excited");
  phase_ = excited ? phase_ + Time::deltaTime() * 1.6f : 0;
  float cycle = phase_ - std::floor(phase_);
  float lift = cycle < 0.5f ? std::sin(cycle * 2 * 3.14159265f) * 0.6f : 0;
  transform().SetLocalPosition(rest_ + Vector3{0, lift, 0});
}

}  // namespace camins
