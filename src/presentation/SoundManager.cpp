#include "presentation/SoundManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace camins {

void SoundManager::Awake() {
  src = gameObject().GetComponent<AudioSource>();
}

void SoundManager::Play(const std::string& name) {
  // The first entry of that name decides, even when it has no clip.
  auto it = std::find_if(sounds.begin(), sounds.end(),
                         [&](const SoundFile& s) { return s.name == name; });
  if (it == sounds.end() || !it->clip || !src) throw SoundNotFoundError(name);
  src->clip = it->clip;
  src->Play();
}

}  // namespace camins
