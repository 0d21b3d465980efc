#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/formats/MpegAudioFrames.h"
#include "engine/sdl/BackgroundWorker.h"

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

SdlAudio::SdlAudio() : worker_(std::make_unique<BackgroundWorker>()) {}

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

namespace {
// Bytes between frames that are no frame; real files have a tag or two, a hostile one could hide
// frames there that the decoder finds and the walk does not count.
constexpr std::size_t kMaxSkippedBytes = 64 * 1024;

// What the worker leaves for the main thread: a chunk, or why there is none.
struct ChunkResult {
  Mix_Chunk* chunk = nullptr;
  std::string error;
};

// Safe on any thread: reads the bytes and the mixer's format, logs nothing.
ChunkResult LoadChunk(const std::uint8_t* data, std::size_t size) {
  ChunkResult r;
  // The mixer leaks the stream on some failures when asked to close it, so it is closed here.
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  r.chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!r.chunk || r.chunk->alen == 0) {
    r.error = std::string("not a sound (") + (r.chunk ? "empty" : Mix_GetError()) + ")";
    if (r.chunk) Mix_FreeChunk(r.chunk);
    r.chunk = nullptr;
  }
  return r;
}

std::string Minutes(double seconds) {
  const long whole = static_cast<long>(seconds);
  std::string s = std::to_string(whole / 60) + " min";
  if (whole % 60) s += " " + std::to_string(whole % 60) + " s";
  return s;
}
}  // namespace

std::size_t SdlAudio::Check(const std::vector<std::uint8_t>& bytes, const std::string& name) const {
  if (!mixer_) {
    Log::Error("audio clip " + name + ": no audio");
    return 0;
  }
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    Log::Error("audio clip " + name + ": " + (bytes.empty() ? "no bytes" : "too large"));
    return 0;
  }
  // Sounds are MPEG audio. Other formats go unread: the mixer's WAV reader allocates whatever
  // size a hostile header claims, gigabytes included.
  const bool id3 = bytes.size() >= 3 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3';
  const bool frame = bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
  if (!id3 && !frame) {
    Log::Error("audio clip " + name + ": not MPEG audio");
    return 0;
  }
  // The whole clip is decoded into memory, so its length is read from its frames first.
  const MpegAudioFrames frames = MpegAudioFrames::Scan(bytes, kMaxClipSeconds, kMaxSkippedBytes);
  if (frames.longer) {
    Log::Error("audio clip " + name + ": longer than " + Minutes(kMaxClipSeconds) + " (its first " +
               std::to_string(frames.frames) + " frames last " + Minutes(frames.seconds) +
               "); refused");
    return 0;
  }
  if (frames.freeFormat || frames.frames == 0 || frames.skipped > kMaxSkippedBytes) {
    Log::Error("audio clip " + name + ": " +
               (frames.freeFormat ? std::string("free-format MPEG audio, whose length is unknown")
                : frames.frames == 0
                    ? std::string("no MPEG audio frame")
                    : std::to_string(frames.skipped) + " bytes that are no frame") +
               "; refused");
    return 0;
  }
  return frames.end;
}

std::shared_ptr<AudioClip> SdlAudio::MakeClip(const std::shared_ptr<Mixer>& mixer, Mix_Chunk* raw,
                                              const std::string& name) {
  std::shared_ptr<Mix_Chunk> chunk(raw, [mixer](Mix_Chunk* c) { Mix_FreeChunk(c); });
  double frameBytes = static_cast<double>(mixer->channels * mixer->bytesPerSample);
  float length = static_cast<float>(raw->alen / frameBytes / mixer->frequency);
  if (length > kMaxDecodedSeconds) {
    Log::Error("audio clip " + name + ": decoded longer than " + Minutes(kMaxClipSeconds) + " (" +
               Minutes(length) + "); refused");
    return nullptr;
  }
  return std::make_shared<SdlClip>(name, length, std::move(chunk));
}

std::shared_ptr<AudioClip> SdlAudio::Decode(const std::vector<std::uint8_t>& bytes,
                                            const std::string& name) {
  const std::size_t end = Check(bytes, name);
  if (end == 0) return nullptr;
  ChunkResult r = LoadChunk(bytes.data(), end);
  if (!r.chunk) {
    Log::Error("audio clip " + name + ": " + r.error);
    return nullptr;
  }
  return MakeClip(mixer_, r.chunk, name);
}

namespace {
// A clip decoded on the worker: the bytes go there, the chunk comes back.
class PendingSdlClip : public Audio::PendingClip {
 public:
  struct State {
    std::vector<std::uint8_t> bytes;
    ChunkResult result;
    std::atomic<bool> done{false};
    ~State() {
      if (result.chunk) Mix_FreeChunk(result.chunk);
    }
  };
  PendingSdlClip(std::shared_ptr<State> state, std::string name,
                 std::function<std::shared_ptr<AudioClip>(Mix_Chunk*, const std::string&)> make)
      : state_(std::move(state)), name_(std::move(name)), make_(std::move(make)) {}

  bool IsDone() const override { return state_->done.load(std::memory_order_acquire); }
  std::shared_ptr<AudioClip> Take() override {
    if (!IsDone()) return nullptr;
    Mix_Chunk* chunk = std::exchange(state_->result.chunk, nullptr);
    if (!chunk) {
      if (!state_->result.error.empty())
        Log::Error("audio clip " + name_ + ": " + state_->result.error);
      state_->result.error.clear();
      return nullptr;
    }
    return make_(chunk, name_);
  }

 private:
  std::shared_ptr<State> state_;
  std::string name_;
  std::function<std::shared_ptr<AudioClip>(Mix_Chunk*, const std::string&)> make_;
};
}  // namespace

std::shared_ptr<Audio::PendingClip> SdlAudio::DecodeLater(std::vector<std::uint8_t> bytes,
                                                          const std::string& name) {
  using Nothing = Ready<std::shared_ptr<AudioClip>>;
  const std::size_t end = Check(bytes, name);
  if (end == 0) return std::make_shared<Nothing>(nullptr);
  auto state = std::make_shared<PendingSdlClip::State>();
  bytes.resize(end);
  state->bytes = std::move(bytes);
  worker_->Post([state] {
    state->result = LoadChunk(state->bytes.data(), state->bytes.size());
    state->bytes = {};
    state->done.store(true, std::memory_order_release);
  });
  // The mixer, held by every clip, stays open for the clip made at the end.
  std::shared_ptr<Mixer> mixer = mixer_;
  return std::make_shared<PendingSdlClip>(
      state, name,
      [mixer](Mix_Chunk* chunk, const std::string& clip) { return MakeClip(mixer, chunk, clip); });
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
