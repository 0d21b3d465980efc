// One entry of a sound table: the name callers ask for, and its clip.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace camins {

struct SoundFile {
  std::string name;
  std::shared_ptr<AudioClip> clip;
};

}  // namespace camins
