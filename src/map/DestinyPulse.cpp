// The pulse scales the picture only, so the particles keep their own size.
#include "map/DestinyPulse.h"

#include <algorithm>
#include <cmath>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace camins {

// Reads the two triggers from the Animator, which decide whether the marker is shown, then moves a
// size between 0 and 1 toward that state and writes it to the picture.
void DestinyPulse::Update() {
  if (Animator* a = gameObject().GetComponent<Animator>()) {
    if (a->ConsumeTrigger("Exit")) {
      shown_ = false;
      if (ParticleSystem* p = particles.Get()) p->loop = false;
    }
    if (a->ConsumeTrigger("Restart")) {
      shown_ = true;
      time_ = 0;
      scale_ = 0;
      if (ParticleSystem* p = particles.Get()) {
        p->loop = true;
        p->Restart();
      }
    }
  }
  const float dt = Time::deltaTime();
  time_ += dt;
  // Growing from 0 to 1 takes 0.2 s, shrinking back 0.25 s; the clamps stop it at both ends.
  scale_ = shown_ ? std::min(1.f, scale_ + dt * 5) : std::max(0.f, scale_ - dt * 4);
  float pulse = shown_ ? 1 + 0.08f * std::sin(time_ * 6) : 1;
  float s = scale_ * pulse;
  if (GameObject* picture = look.Get()) picture->transform().SetLocalScale({s, s, 1});
}

}  // namespace camins
