// Plays short sounds by name from a table set up with the scene, through one audio source, so
// that callers name a sound ("Correct", "Incorrect") instead of holding clips.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/GameError.h"
#include "engine/core/Component.h"
#include "presentation/SoundFile.h"

namespace camins {

// The one error that reaches the caller: a name with no entry or no clip.
class SoundNotFoundError : public GameError {
 public:
  explicit SoundNotFoundError(const std::string& name)
      : GameError("SoundManager: Sound: '" + name + "' not found.") {}
};

class SoundManager : public Component {
 public:
  std::vector<SoundFile> sounds;
  AudioSource* src = nullptr;

  void Awake() override;
  // Cuts off what was playing; throws SoundNotFoundError.
  void Play(const std::string& name);
};

}  // namespace camins
