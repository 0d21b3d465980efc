// A fox on the map: excited while the traveller is inside its trigger volume, and looking towards
// its target meanwhile. Reacts to objects tagged "Player" only.
#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "engine/physics/TriggerReceiver.h"

namespace camins {

class FoxBehaviour : public Component, public TriggerReceiver {
 public:
  // The fox's own animation controller, bools "Excited" and "LookRight"; taken at creation.
  WeakRef<Animator> anim;
  // Set by the scene: the point the fox looks towards.
  WeakRef<GameObject> lookAtTarget;

  void Awake() override;
  void Start() override;

  // "LookRight" ← the target lies strictly to the right of the fox.
  void UpdateLookDirection();

  void OnTriggerEnter(const std::string& otherTag) override;
  void OnTriggerStay(const std::string& otherTag) override;
  void OnTriggerExit(const std::string& otherTag) override;
};

}  // namespace camins
