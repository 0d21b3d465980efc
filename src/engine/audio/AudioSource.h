// A component that plays one clip at a time on its object: play from the start (cutting off what
// it was playing), stop, whether it is playing, and its volume.
#pragma once

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace camins {

class AudioSource : public Component {
 public:
  // Set by the scene or by code; a new clip takes effect at the next Play.
  std::shared_ptr<AudioClip> clip;

  void Play();
  void Stop();
  bool isPlaying() const;

  float volume() const { return volume_; }
  // 0 to 1; also changes what is playing now.
  void SetVolume(float volume);

  void OnDestroy() override { Stop(); }

 private:
  float volume_ = 1;
  Audio::Voice voice_ = 0;
};

}  // namespace camins
