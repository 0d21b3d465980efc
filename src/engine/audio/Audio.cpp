/*
 * Tracks playing voices by number and leaves the sound itself to the output hooks that a back end
 * overrides. Play records when a voice should end, and BeforeUpdate, run each frame, takes the new
 * time and drops voices whose output has finished. Calls with a number no longer in the list do
 * nothing.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace camins {

Audio* Audio::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindService<Audio>() : nullptr;
}

Audio::Voice Audio::Play(const AudioClip& clip, float volume) {
  // The number is used up even if the output fails to start, so no two plays share one.
  Voice v = next_++;
  if (!StartOutput(v, clip, std::clamp(volume, 0.f, 1.f))) return 0;
  // The end is measured from the last frame's time: a 2.5 second clip started at 10 ends at 12.5.
  voices_.push_back({v, now_ + clip.length()});
  return v;
}

void Audio::Stop(Voice voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(),
                         [&](const Playing& p) { return p.voice == voice; });
  if (it == voices_.end()) return;
  StopOutput(voice);
  voices_.erase(it);
}

const Audio::Playing* Audio::FindVoice(Voice voice) const {
  for (const Playing& p : voices_)
    if (p.voice == voice) return &p;
  return nullptr;
}

bool Audio::IsPlaying(Voice voice) const {
  const Playing* p = FindVoice(voice);
  return p && OutputPlaying(voice, p->endsAt);
}

void Audio::SetVolume(Voice voice, float volume) {
  if (FindVoice(voice)) SetOutputVolume(voice, std::clamp(volume, 0.f, 1.f));
}

void Audio::BeforeUpdate(Engine& engine) {
  // The time must be taken first, because the default OutputPlaying compares against it.
  now_ = engine.clock().unscaledTime;
  std::erase_if(voices_, [&](const Playing& p) { return !OutputPlaying(p.voice, p.endsAt); });
}

std::shared_ptr<AudioClip> NullAudio::Decode(const std::vector<std::uint8_t>&,
                                             const std::string& name) {
  Log::Error("audio clip " + name + ": no decoder in this build");
  return nullptr;
}

bool NullAudio::StartOutput(Voice, const AudioClip& clip, float) {
  plays_.push_back(clip.name());
  return true;
}

}  // namespace camins
