// A one-off celebration: when its object first shows it plays its sound and its particle effects,
// and it removes itself once the shortest effect has run its configured duration.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/drawing/ParticleSystem.h"
#include "engine/routines/Routine.h"

namespace camins {

class Confeti : public Component {
 public:
  // Set up with the scene.
  AudioSource* audioSource = nullptr;
  std::vector<ParticleSystem*> particles;

  void Start() override;

 private:
  Routine DestroyAfter(float seconds);
};

}  // namespace camins
