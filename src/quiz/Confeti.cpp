/*
 * Plays everything at once and races one removal timer per effect.
 */
#include "quiz/Confeti.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"

namespace camins {

void Confeti::Start() {
  if (audioSource) audioSource->Play();
  for (ParticleSystem* effect : particles) {
    if (!effect) continue;
    effect->Play();
    // Null effects start no timer; with no effect at all the object stays.
    StartCoroutine(DestroyAfter(effect->duration));
  }
}

Routine Confeti::DestroyAfter(float seconds) {
  co_await Seconds(seconds);
  Destroy(gameObject());
}

}  // namespace camins
