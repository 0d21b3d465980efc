/*
 * Plays a clip through the engine's audio service and remembers the voice number it was given. The
 * service is looked up on each call, so a source can exist without one.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace camins {

void AudioSource::Play() {
  Stop();
  if (!clip) return;
  Audio* audio = Audio::Find();
  if (!audio) {
    Log::Error("AudioSource on " + gameObject().name() + ": no audio service");
    return;
  }
  // Becomes 0 if the clip could not be started, which the other methods read as nothing to act on.
  voice_ = audio->Play(*clip, volume_);
}

void AudioSource::Stop() {
  if (voice_ == 0) return;
  if (Audio* audio = Audio::Find()) audio->Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  Audio* audio = voice_ ? Audio::Find() : nullptr;
  return audio && audio->IsPlaying(voice_);
}

void AudioSource::SetVolume(float volume) {
  // Kept even when nothing is playing, so the next Play uses it.
  volume_ = std::clamp(volume, 0.f, 1.f);
  if (Audio* audio = voice_ ? Audio::Find() : nullptr) audio->SetVolume(voice_, volume_);
}

}  // namespace camins
