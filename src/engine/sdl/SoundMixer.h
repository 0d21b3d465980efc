// The sound device and the few voices the game plays at once, mixed in the device's callback
// the way SDL's mixing has always done it: each channel added at its volume, clipped.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace camins::sdl {

// Interleaved samples of the device: frames of `channels` samples of `format`.
struct SoundFormat {
  int frequency = 44100;
  int channels = 2;
  SDL_AudioFormat format = AUDIO_S16SYS;
  int FrameBytes() const { return channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8; }
};

class SoundMixer {
 public:
  static constexpr int kMaxVolume = SDL_MIX_MAXVOLUME;
  static constexpr int kMaxChannels = 64;

  // Opens the default output device, 16-bit at 44.1 kHz stereo unless it prefers another rate
  // or channel count, and starts it unless told not to; none, with `error` set, when it cannot
  // be opened.
  static std::unique_ptr<SoundMixer> Open(std::string& error, bool start = true);
  ~SoundMixer();
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  const SoundFormat& format() const { return format_; }

  // Plays `size` bytes in the device's format from the start on the first free channel; -1 when
  // every channel is busy. The bytes must stay until they end or are halted.
  int Play(const std::uint8_t* samples, std::size_t size, int volume);
  void Halt(int channel);
  void HaltAll();
  // Halts every channel playing these bytes, before they go.
  void HaltSamples(const std::uint8_t* samples);
  void SetVolume(int channel, int volume);
  bool Playing(int channel) const;

  // The device's callback: the playing channels mixed into `length` bytes, which they advance.
  // Called by tests on a device not started.
  void MixInto(std::uint8_t* stream, int length);

 private:
  struct Channel {
    const std::uint8_t* samples = nullptr;  // none: the channel is free
    std::size_t size = 0;
    std::size_t position = 0;
    int volume = kMaxVolume;
  };
  SoundMixer(SDL_AudioDeviceID device, const SoundFormat& format);
  static void Mix(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device_;
  SoundFormat format_;
  std::uint8_t silence_ = 0;
  std::array<Channel, kMaxChannels> channels_;  // touched under the device's lock
};

}  // namespace camins::sdl
