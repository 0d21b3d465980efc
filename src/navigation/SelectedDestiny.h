// The destination marker: put on the quiz point the traveller walks to and taken away on arrival.
// Its look follows the animation triggers "Restart" (appear here) and "Exit" (fade out); its
// particle effect plays in a loop while it is shown.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/drawing/ParticleSystem.h"
#include "engine/math/Vector3.h"

namespace camins {

class SelectedDestiny : public Component {
 public:
  // Set by the scene: the effect, with the effects below it.
  WeakRef<ParticleSystem> particles;
  // The marker's own animation controller; taken at creation.
  WeakRef<Animator> anim;

  // Creation: takes the animation controller and starts hidden.
  void Awake() override;

  // ---- Called by the traveller.
  // Moves here and starts the effect over, looping.
  void SetOnPoint(Vector3 newPos);
  // Lets the effect run out.
  void Hide();

 private:
  template <class F>
  void ForEachEffect(F&& f);
};

}  // namespace camins
