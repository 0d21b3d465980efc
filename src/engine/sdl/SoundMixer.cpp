/*
 * Plays sounds by mixing a fixed array of channels into the buffer SDL asks for. Play claims a
 * free channel, and the callback advances it and frees it once its bytes run out. The callback
 * runs on SDL's audio thread, so the control methods take the device lock before they touch a
 * channel.
 */
#include "engine/sdl/SoundMixer.h"

#include <algorithm>

namespace camins::sdl {

namespace {
// Holds the device's callback off the channels while they change.
class DeviceLock {
 public:
  // SDL holds this same lock while the callback runs, so taking it waits for a running mix to
  // finish.
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};
}  // namespace

std::unique_ptr<SoundMixer> SoundMixer::Open(std::string& error, bool start) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Made before the device, because the callback's userdata must point to it.
  auto mixer = std::unique_ptr<SoundMixer>(new SoundMixer(0, SoundFormat{}));
  SDL_AudioSpec want{};
  want.freq = mixer->format_.frequency;
  want.format = mixer->format_.format;
  want.channels = static_cast<Uint8>(mixer->format_.channels);
  want.samples = 1024;
  want.callback = &SoundMixer::Mix;
  want.userdata = mixer.get();
  SDL_AudioSpec have{};
  mixer->device_ = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (mixer->device_ == 0) {
    error = SDL_GetError();
    mixer.reset();  // its destructor quits the subsystem
    return nullptr;
  }
  // The device opens paused, so the format and silence are in place before the first callback. The
  // sample format stays as asked, as only rate and channel count may change.
  mixer->format_ = {have.freq, have.channels, have.format};
  mixer->silence_ = have.silence;
  if (start) SDL_PauseAudioDevice(mixer->device_, 0);
  return mixer;
}

SoundMixer::SoundMixer(SDL_AudioDeviceID device, const SoundFormat& format)
    : device_(device), format_(format) {}

SoundMixer::~SoundMixer() {
  // Closing comes first: it ends the callback, which reads the channels.
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundMixer::Mix(void* self, Uint8* stream, int length) {
  static_cast<SoundMixer*>(self)->MixInto(stream, length);
}

void SoundMixer::MixInto(std::uint8_t* stream, int length) {
  std::fill_n(stream, length, silence_);
  for (Channel& c : channels_) {
    if (!c.samples) continue;
    // With 6000 bytes, position 4096 and length 4096, n is 1904: the rest of the buffer keeps what
    // is there, and the channel is freed.
    const std::size_t n = std::min(c.size - c.position, static_cast<std::size_t>(length));
    if (c.volume > 0)
      SDL_MixAudioFormat(stream, c.samples + c.position, format_.format, static_cast<Uint32>(n),
                         c.volume);
    // A muted channel advances too, so it ends on time.
    c.position += n;
    if (c.position >= c.size) c = Channel{};
  }
}

int SoundMixer::Play(const std::uint8_t* samples, std::size_t size, int volume) {
  if (!samples || size == 0) return -1;
  DeviceLock lock(device_);
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].samples) continue;
    channels_[i] = {samples, size, 0, std::clamp(volume, 0, kMaxVolume)};
    // The number is good only while this sound plays; a later one may get the same channel.
    return static_cast<int>(i);
  }
  return -1;
}

void SoundMixer::Halt(int channel) {
  if (channel < 0 || channel >= kMaxChannels) return;
  DeviceLock lock(device_);
  channels_[static_cast<std::size_t>(channel)] = Channel{};
}

void SoundMixer::HaltAll() {
  DeviceLock lock(device_);
  channels_.fill(Channel{});
}

void SoundMixer::HaltSamples(const std::uint8_t* samples) {
  if (!samples) return;
  // Once this returns, the callback no longer reads these bytes.
  DeviceLock lock(device_);
  for (Channel& c : channels_)
    if (c.samples == samples) c = Channel{};
}

void SoundMixer::SetVolume(int channel, int volume) {
  if (channel < 0 || channel >= kMaxChannels) return;
  DeviceLock lock(device_);
  channels_[static_cast<std::size_t>(channel)].volume = std::clamp(volume, 0, kMaxVolume);
}

bool SoundMixer::Playing(int channel) const {
  if (channel < 0 || channel >= kMaxChannels) return false;
  // Reading needs the lock too, as the callback clears channels that end.
  DeviceLock lock(device_);
  return channels_[static_cast<std::size_t>(channel)].samples != nullptr;
}

}  // namespace camins::sdl
