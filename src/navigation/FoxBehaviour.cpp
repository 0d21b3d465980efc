// The fox's reactions to the traveller. The animation controller is taken at creation already,
// since the physics step of a frame runs before the Start of the components new in it.
#include "navigation/FoxBehaviour.h"

namespace camins {

namespace {
bool IsTraveller(const std::string& tag) {
  return tag == "Player";
}
}  // namespace

void FoxBehaviour::Awake() {
  if (Animator* own = gameObject().GetComponent<Animator>()) anim = own->WeakAs<Animator>();
}

void FoxBehaviour::Start() {
  if (!anim) Awake();
  UpdateLookDirection();
}

void FoxBehaviour::UpdateLookDirection() {
  Animator* a = anim.Get();
  GameObject* target = lookAtTarget.Get();
  if (!a || !target) return;
  a->SetBool("LookRight", target->transform().position().x > transform().position().x);
}

void FoxBehaviour::OnTriggerEnter(const std::string& otherTag) {
  if (!IsTraveller(otherTag)) return;
  if (Animator* a = anim.Get()) a->SetBool("Excited", true);
}

void FoxBehaviour::OnTriggerStay(const std::string& otherTag) {
  if (IsTraveller(otherTag)) UpdateLookDirection();
}

void FoxBehaviour::OnTriggerExit(const std::string& otherTag) {
  if (!IsTraveller(otherTag)) return;
  if (Animator* a = anim.Get()) a->SetBool("Excited", false);
}

}  // namespace camins
