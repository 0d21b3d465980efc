// The destination marker: put on the quiz point the traveller walks to and taken away on arrival.
// Its look follows the animation triggers "Restart" (appear here) and "Exit" (fade out).
#pragma once

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Vector3.h"
#include "platform/WeakRef.h"

namespace camins {

class SelectedDestiny : public Component {
 public:
  // The marker's own animation controller; taken at creation.
  WeakRef<Animator> anim;

  // Creation: takes the animation controller and starts hidden.
  void Awake() override;

  // Called by the traveller.
  void SetOnPoint(Vector3 newPos);
  void Hide();
};

}  // namespace camins
