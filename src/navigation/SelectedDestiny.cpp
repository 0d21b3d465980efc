// Moving the destination marker and firing its show and hide triggers; its particle effect
// belongs to the drawing layer.
#include "navigation/SelectedDestiny.h"

#include "platform/GameObject.h"

namespace camins {

void SelectedDestiny::Awake() {
  if (Animator* own = gameObject().GetComponent<Animator>()) anim = own->WeakAs<Animator>();
  Hide();
}

void SelectedDestiny::SetOnPoint(Vector3 newPos) {
  transform().SetPosition(newPos);
  if (Animator* a = anim.Get()) a->SetTrigger("Restart");
}

void SelectedDestiny::Hide() {
  if (Animator* a = anim.Get()) a->SetTrigger("Exit");
}

}  // namespace camins
