// The destination marker as the art shows it: on the trigger "Restart" it pops up and pulses with
// its particles looping; on "Exit" it shrinks away and lets its particles run out.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/WeakRef.h"

namespace camins {

class DestinyPulse : public Component {
 public:
  WeakRef<ParticleSystem> particles;  // set by the scene
  WeakRef<GameObject> look;           // set by the scene: the picture, scaled by the pulse

  void Update() override;

 private:
  bool shown_ = false;
  float time_ = 0;
  float scale_ = 0;
};

}  // namespace camins
