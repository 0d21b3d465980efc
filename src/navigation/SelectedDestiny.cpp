// Moving the destination marker, restarting or winding down its effects, and firing its show and
// hide triggers for the art.
#include "navigation/SelectedDestiny.h"

#include "engine/core/GameObject.h"

namespace camins {

template <class F>
void SelectedDestiny::ForEachEffect(F&& f) {
  ParticleSystem* effect = particles.Get();
  if (!effect) return;
  for (ParticleSystem* p : effect->gameObject().GetComponentsInChildren<ParticleSystem>(true))
    f(*p);
}

void SelectedDestiny::Awake() {
  if (Animator* own = gameObject().GetComponent<Animator>()) anim = own->WeakAs<Animator>();
  Hide();
}

void SelectedDestiny::SetOnPoint(Vector3 newPos) {
  transform().SetPosition(newPos);
  ForEachEffect([](ParticleSystem& p) {
    p.loop = true;
    p.Restart();
  });
  if (Animator* a = anim.Get()) a->SetTrigger("Restart");
}

void SelectedDestiny::Hide() {
  // Emitted particles run out on their own.
  ForEachEffect([](ParticleSystem& p) { p.loop = false; });
  if (Animator* a = anim.Get()) a->SetTrigger("Exit");
}

}  // namespace camins
