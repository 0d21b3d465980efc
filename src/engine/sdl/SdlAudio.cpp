/*
 * Checks MPEG audio bytes, decodes them to samples in the device's format and plays those samples
 * on mixer channels. Check runs first on both decoding paths: Decode then decodes on the calling
 * thread, while DecodeLater posts the work to the worker and leaves MakeClip for the caller's
 * Take. Open must succeed before either path gives a clip, because the mixer supplies the format.
 * Voices map to channels through channelVoice_. When followClock_ is set, no samples reach the
 * mixer and the base class tells from the clock whether a voice still plays.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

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
#include "engine/sdl/MpegDecoder.h"
#include "engine/sdl/SoundMixer.h"

namespace camins::sdl {

namespace {
// The samples of a clip in the device's format; whatever plays them stops when they go.
class SdlClip : public AudioClip {
 public:
  SdlClip(std::string name, float length, std::vector<std::uint8_t> samples,
          std::shared_ptr<SoundMixer> mixer)
      : AudioClip(std::move(name), length),
        samples_(std::move(samples)),
        mixer_(std::move(mixer)) {}
  // The mixer plays straight from this buffer. The destructor's body runs before the members are
  // destroyed, so the halt comes while both the samples and the mixer still exist.
  ~SdlClip() override { mixer_->HaltSamples(samples_.data()); }
  const std::vector<std::uint8_t>& samples() const { return samples_; }

 private:
  std::vector<std::uint8_t> samples_;
  std::shared_ptr<SoundMixer> mixer_;
};
}  // namespace

SdlAudio::SdlAudio() : worker_(std::make_unique<BackgroundWorker>()) {}

SdlAudio::~SdlAudio() {
  // Clips share the mixer and may keep it open after this object, so its sounds have to be stopped
  // explicitly. Under the clock nothing was ever started on it.
  if (mixer_ && !followClock_) mixer_->HaltAll();
}

bool SdlAudio::Open() {
  if (mixer_) return true;
  std::string error;
  if (!MpegDecoder::Init(error)) {
    Log::Error("audio: " + error);
    return false;
  }
  // Null when no driver was asked for, hence the test before the comparison.
  const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  followClock_ = driver && std::strcmp(driver, "dummy") == 0;
  std::unique_ptr<SoundMixer> mixer = SoundMixer::Open(error);
  if (!mixer) {
    // No sound device: sounds still decode, and play silently for their length.
    Log::Error("audio device: " + error + "; playing silently");
    // Override priority is needed: a hint set with a lower one gives way to the environment
    // variable of the same name.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    followClock_ = true;
    mixer = SoundMixer::Open(error);
    if (!mixer) {
      Log::Error("audio: " + error);
      return false;
    }
  }
  // Stored only once a device is open, so after a failure mixer_ stays null, which Check and
  // StartOutput test, and Open can be tried again.
  mixer_ = std::move(mixer);
  // One entry for each channel, indexed by channel number; 0 marks a channel without a voice.
  channelVoice_.assign(SoundMixer::kMaxChannels, 0);
  return true;
}

namespace {
// Bytes between frames that are no frame; real files have a tag or two, a hostile one could hide
// frames there that the decoder finds and the walk does not count.
constexpr std::size_t kMaxSkippedBytes = 64 * 1024;

// Rounds down to whole sample frames before multiplying, so the result never splits a frame: 0.5 s
// at 44100 Hz with 4-byte frames is 22050 * 4 = 88200 bytes.
std::size_t BytesFor(const SoundFormat& format, double seconds) {
  return static_cast<std::size_t>(seconds * format.frequency) *
         static_cast<std::size_t>(format.FrameBytes());
}

// Safe on any thread: reads the bytes and the device's format, logs nothing.
MpegDecoder::Result DecodeClip(const std::uint8_t* data, std::size_t size,
                               const SoundFormat& format, double seconds) {
  // The first size is the hard limit on the output, the second only a reserve: the announced
  // length and a tenth of a second more.
  MpegDecoder::Result r =
      MpegDecoder::Decode(data, size, format, BytesFor(format, SdlAudio::kMaxDecodedSeconds),
                          BytesFor(format, seconds + 0.1));
  if (!r.error.empty()) r.error = "not a sound (" + r.error + ")";
  return r;
}

// Drops fractions of a second, and the seconds altogether when they are zero: 125.9 gives "2 min 5
// s", 120 gives "2 min".
std::string Minutes(double seconds) {
  const long whole = static_cast<long>(seconds);
  std::string s = std::to_string(whole / 60) + " min";
  if (whole % 60) s += " " + std::to_string(whole % 60) + " s";
  return s;
}
}  // namespace

// Runs the cheap tests first and the walk through the frames last. Each refusal returns a default
// Checked, whose end of 0 is what the callers test.
SdlAudio::Checked SdlAudio::Check(const std::vector<std::uint8_t>& bytes,
                                  const std::string& name) const {
  if (!mixer_) {
    Log::Error("audio clip " + name + ": no audio");
    return {};
  }
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    Log::Error("audio clip " + name + ": " + (bytes.empty() ? "no bytes" : "too large"));
    return {};
  }
  // Sounds are MPEG audio. Other formats go unread: a WAV reader allocates whatever size a
  // hostile header claims, gigabytes included.
  const bool id3 = bytes.size() >= 3 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3';
  // A frame starts with eleven set bits: the whole first byte and the top three bits of the
  // second. FF FB passes, since FB & E0 is E0; FF 1F does not.
  const bool frame = bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
  if (!id3 && !frame) {
    Log::Error("audio clip " + name + ": not MPEG audio");
    return {};
  }
  // The whole clip is decoded into memory, so its length is read from its frames first.
  const MpegAudioFrames frames = MpegAudioFrames::Scan(bytes, kMaxClipSeconds, kMaxSkippedBytes);
  if (frames.longer) {
    Log::Error("audio clip " + name + ": longer than " + Minutes(kMaxClipSeconds) + " (its first " +
               std::to_string(frames.frames) + " frames last " + Minutes(frames.seconds) +
               "); refused");
    return {};
  }
  if (frames.freeFormat || frames.frames == 0 || frames.skipped > kMaxSkippedBytes) {
    Log::Error("audio clip " + name + ": " +
               (frames.freeFormat ? std::string("free-format MPEG audio, whose length is unknown")
                : frames.frames == 0
                    ? std::string("no MPEG audio frame")
                    : std::to_string(frames.skipped) + " bytes that are no frame") +
               "; refused");
    return {};
  }
  return {frames.end, frames.seconds};
}

// Static, with the mixer passed in, so that a pending clip can finish through it without needing
// the SdlAudio that started it.
std::shared_ptr<AudioClip> SdlAudio::MakeClip(const std::shared_ptr<SoundMixer>& mixer,
                                              std::vector<std::uint8_t> samples, bool cut,
                                              const std::string& name) {
  const SoundFormat& format = mixer->format();
  // Bytes to frames to seconds: 176400 bytes in 4-byte frames at 44100 Hz are 44100 frames, or 1
  // s. This measured length, not the announced one, becomes the clip's length.
  const double seconds =
      static_cast<double>(samples.size()) / format.FrameBytes() / format.frequency;
  if (cut || seconds > kMaxDecodedSeconds) {
    // The decoder stops just past the limit, so a cut clip's length is where it stopped.
    Log::Error("audio clip " + name + ": decoded longer than " + Minutes(kMaxClipSeconds) + " (" +
               (cut ? "more than " : "") + Minutes(seconds) + "); refused");
    return nullptr;
  }
  return std::make_shared<SdlClip>(name, static_cast<float>(seconds), std::move(samples), mixer);
}

std::shared_ptr<AudioClip> SdlAudio::Decode(const std::vector<std::uint8_t>& bytes,
                                            const std::string& name) {
  const Checked checked = Check(bytes, name);
  if (checked.end == 0) return nullptr;
  // Only the bytes up to checked.end are decoded, so a tag after the last frame never reaches the
  // decoder.
  MpegDecoder::Result r = DecodeClip(bytes.data(), checked.end, mixer_->format(), checked.seconds);
  if (!r.error.empty()) {
    Log::Error("audio clip " + name + ": " + r.error);
    return nullptr;
  }
  return MakeClip(mixer_, std::move(r.samples), r.cut, name);
}

namespace {
// A clip decoded on the worker: the bytes go there, the samples come back.
class PendingSdlClip : public Audio::PendingClip {
 public:
  // Shared by the worker's task and the pending clip. Until done is true the other fields belong
  // to the worker; afterwards they belong to the thread that calls Take.
  struct State {
    std::vector<std::uint8_t> bytes;
    double seconds = 0;
    MpegDecoder::Result result;
    std::atomic<bool> done{false};
  };
  using Make = std::function<std::shared_ptr<AudioClip>(MpegDecoder::Result, const std::string&)>;
  PendingSdlClip(std::shared_ptr<State> state, std::string name, Make make)
      : state_(std::move(state)), name_(std::move(name)), make_(std::move(make)) {}

  // The acquire pairs with the worker's release store: whoever sees true also sees the finished
  // result.
  bool IsDone() const override { return state_->done.load(std::memory_order_acquire); }
  // Gives the clip once. Before the decoding ends it returns null without using up that one
  // chance; after the first real take it returns null again, so a decoding error is logged a
  // single time.
  std::shared_ptr<AudioClip> Take() override {
    if (!IsDone() || taken_) return nullptr;
    taken_ = true;
    MpegDecoder::Result result = std::move(state_->result);
    state_->result = {};
    if (!result.error.empty()) {
      Log::Error("audio clip " + name_ + ": " + result.error);
      return nullptr;
    }
    return make_(std::move(result), name_);
  }

 private:
  std::shared_ptr<State> state_;
  std::string name_;
  Make make_;
  bool taken_ = false;
};
}  // namespace

std::shared_ptr<Audio::PendingClip> SdlAudio::DecodeLater(std::vector<std::uint8_t> bytes,
                                                          const std::string& name) {
  using Nothing = Ready<std::shared_ptr<AudioClip>>;
  const Checked checked = Check(bytes, name);
  // A refused clip still yields a pending object, one that is ready at once and holds null, so
  // callers need no separate path.
  if (checked.end == 0) return std::make_shared<Nothing>(nullptr);
  auto state = std::make_shared<PendingSdlClip::State>();
  bytes.resize(checked.end);
  state->bytes = std::move(bytes);
  state->seconds = checked.seconds;
  // Copied here so that the task never touches mixer_ or this object from the worker thread.
  const SoundFormat format = mixer_->format();
  // The task holds its own reference to the state, which therefore outlives a pending clip that is
  // dropped early.
  worker_->Post([state, format] {
    state->result = DecodeClip(state->bytes.data(), state->bytes.size(), format, state->seconds);
    state->bytes = {};
    // Must stay the last write: once it is visible, the other thread may move the result away.
    state->done.store(true, std::memory_order_release);
  });
  // The device, held by every clip, stays open for the clip made at the end.
  std::shared_ptr<SoundMixer> mixer = mixer_;
  return std::make_shared<PendingSdlClip>(
      state, name, [mixer](MpegDecoder::Result result, const std::string& clip) {
        return MakeClip(mixer, std::move(result.samples), result.cut, clip);
      });
}

// Returns the first channel recorded for the voice, or -1. Entries are not cleared when a sound
// ends by itself, so a match does not prove that it still plays.
int SdlAudio::ChannelOf(Voice voice) const {
  for (std::size_t i = 0; i < channelVoice_.size(); ++i)
    if (channelVoice_[i] == voice) return static_cast<int>(i);
  return -1;
}

bool SdlAudio::StartOutput(Voice voice, const AudioClip& clip, float volume) {
  // Only an SdlClip carries samples; a clip of another kind is refused here.
  auto* sdlClip = dynamic_cast<const SdlClip*>(&clip);
  if (!sdlClip || !mixer_) {
    Log::Error("audio clip " + clip.name() + ": not decoded by this audio back end");
    return false;
  }
  // No channel is recorded in this mode, so StopOutput and SetOutputVolume find none and do
  // nothing.
  if (followClock_) return true;
  const int channel = mixer_->Play(sdlClip->samples().data(), sdlClip->samples().size(),
                                   static_cast<int>(std::lround(volume * SoundMixer::kMaxVolume)));
  if (channel < 0) {
    Log::Error("audio clip " + clip.name() + ": no free channel");
    return false;
  }
  // Replaces the voice that had this channel before; from then on ChannelOf no longer finds that
  // one here.
  channelVoice_[static_cast<std::size_t>(channel)] = voice;
  return true;
}

void SdlAudio::StopOutput(Voice voice) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  mixer_->Halt(channel);
  // Without this, a later stop or volume change for the same voice would act on the channel again.
  channelVoice_[static_cast<std::size_t>(channel)] = 0;
}

void SdlAudio::SetOutputVolume(Voice voice, float volume) {
  int channel = ChannelOf(voice);
  if (channel >= 0)
    mixer_->SetVolume(channel, static_cast<int>(std::lround(volume * SoundMixer::kMaxVolume)));
}

bool SdlAudio::OutputPlaying(Voice voice, double endsAt) const {
  if (followClock_) return Audio::OutputPlaying(voice, endsAt);
  int channel = ChannelOf(voice);
  // The mixer is asked as well, because the entry outlasts a sound that has run to its end.
  return channel >= 0 && mixer_->Playing(channel);
}

}  // namespace camins::sdl
