#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/base/Log.h"

namespace camins::sdl {

namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 16;
constexpr int kMaxChannels = 64;
}  // namespace

class SdlAudio::Mixer {
 public:
  ~Mixer() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  int frequency = kFrequency;
  int channels = 2;
  int bytesPerSample = 2;
};

namespace {
class SdlClip : public AudioClip {
 public:
  SdlClip(std::string name, float length, std::shared_ptr<Mix_Chunk> chunk)
      : AudioClip(std::move(name), length), chunk_(std::move(chunk)) {}
  Mix_Chunk* chunk() const { return chunk_.get(); }

 private:
  std::shared_ptr<Mix_Chunk> chunk_;
};

bool OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}
}  // namespace

SdlAudio::SdlAudio() = default;

SdlAudio::~SdlAudio() {
  if (mixer_ && !followClock_) Mix_HaltChannel(-1);
}

bool SdlAudio::Open() {
  if (mixer_) return true;
  Mix_Init(MIX_INIT_MP3);
  const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  followClock_ = driver && std::strcmp(driver, "dummy") == 0;
  if (!OpenMixer()) {
    // No sound device: sounds still decode, and play silently for their length.
    Log::Error(std::string("audio device: ") + Mix_GetError() + "; playing silently");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    followClock_ = true;
    if (!OpenMixer()) {
      Log::Error(std::string("audio: ") + Mix_GetError());
      Mix_Quit();
      return false;
    }
  }
  mixer_ = std::make_shared<Mixer>();
  Uint16 format = 0;
  Mix_QuerySpec(&mixer_->frequency, &format, &mixer_->channels);
  mixer_->bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  channelVoice_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), 0);
  return true;
}

std::shared_ptr<AudioClip> SdlAudio::Decode(const std::vector<std::uint8_t>& bytes,
                                            const std::string& name) {
  if (!mixer_) {
    Log::Error("audio clip " + name + ": no audio");
    return nullptr;
  }
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    Log::Error("audio clip " + name + ": " + (bytes.empty() ? "no bytes" : "too large"));
    return nullptr;
  }
  // Sounds are MPEG audio. Other formats go unread: the mixer's WAV reader allocates whatever
  // size a hostile header claims, gigabytes included.
  const bool id3 = bytes.size() >= 3 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3';
  const bool frame = bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
  if (!id3 && !frame) {
    Log::Error("audio clip " + name + ": not MPEG audio");
    return nullptr;
  }
  // The mixer leaks the stream on some failures when asked to close it, so it is closed here.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* raw = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!raw || raw->alen == 0) {
    Log::Error("audio clip " + name + ": not a sound (" + (raw ? "empty" : Mix_GetError()) + ")");
    if (raw) Mix_FreeChunk(raw);
    return nullptr;
  }
  std::shared_ptr<Mixer> mixer = mixer_;
  std::shared_ptr<Mix_Chunk> chunk(raw, [mixer](Mix_Chunk* c) { Mix_FreeChunk(c); });
  double frameBytes = static_cast<double>(mixer_->channels * mixer_->bytesPerSample);
  float length = static_cast<float>(raw->alen / frameBytes / mixer_->frequency);
  return std::make_shared<SdlClip>(name, length, std::move(chunk));
}

int SdlAudio::ChannelOf(Voice voice) const {
  for (std::size_t i = 0; i < channelVoice_.size(); ++i)
    if (channelVoice_[i] == voice) return static_cast<int>(i);
  return -1;
}

bool SdlAudio::StartOutput(Voice voice, const AudioClip& clip, float volume) {
  auto* sdlClip = dynamic_cast<const SdlClip*>(&clip);
  if (!sdlClip || !mixer_) {
    Log::Error("audio clip " + clip.name() + ": not decoded by this audio back end");
    return false;
  }
  if (followClock_) return true;
  int channel = Mix_PlayChannel(-1, sdlClip->chunk(), 0);
  if (channel < 0 && channelVoice_.size() < kMaxChannels) {
    channelVoice_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kMaxChannels)), 0);
    channel = Mix_PlayChannel(-1, sdlClip->chunk(), 0);
  }
  if (channel < 0) {
    Log::Error("audio clip " + clip.name() + ": " + Mix_GetError());
    return false;
  }
  channelVoice_[static_cast<std::size_t>(channel)] = voice;
  SetOutputVolume(voice, volume);
  return true;
}

void SdlAudio::StopOutput(Voice voice) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelVoice_[static_cast<std::size_t>(channel)] = 0;
}

void SdlAudio::SetOutputVolume(Voice voice, float volume) {
  int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

bool SdlAudio::OutputPlaying(Voice voice, double endsAt) const {
  if (followClock_) return Audio::OutputPlaying(voice, endsAt);
  int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace camins::sdl
