// Sound through SDL's audio device: clips decoded from memory into the device's format by
// libmpg123, voices on the mixer's channels. On the dummy driver (headless runs) is-playing
// follows the game's clock instead.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"

namespace camins::sdl {

class BackgroundWorker;
class SoundMixer;

class SdlAudio : public Audio {
 public:
  SdlAudio();
  ~SdlAudio() override;

  // What the frames' walk cannot see (junk between them, which the decoder may read as frames)
  // can make a decoded clip longer than its frames said; past this the decoding stops and the
  // clip is refused all the same.
  static constexpr double kMaxDecodedSeconds = kMaxClipSeconds + 10;

  // Opens the mixer on the audio device, or on the dummy driver when there is no device (then
  // voices follow the clock). False, with a log line, when not even that works: nothing decodes.
  bool Open();
  bool followsClock() const { return followClock_; }

  std::shared_ptr<AudioClip> Decode(const std::vector<std::uint8_t>& bytes,
                                    const std::string& name) override;
  // Checked at once (the length from the frames included), decoded on the worker thread.
  std::shared_ptr<PendingClip> DecodeLater(std::vector<std::uint8_t> bytes,
                                           const std::string& name) override;

 protected:
  bool StartOutput(Voice voice, const AudioClip& clip, float volume) override;
  void StopOutput(Voice voice) override;
  void SetOutputVolume(Voice voice, float volume) override;
  bool OutputPlaying(Voice voice, double endsAt) const override;

 private:
  struct Checked {
    std::size_t end = 0;  // the bytes to decode, up to the last frame; 0 for none
    double seconds = 0;   // what the frames say they last
  };
  int ChannelOf(Voice voice) const;
  // With a log line when the clip is refused.
  Checked Check(const std::vector<std::uint8_t>& bytes, const std::string& name) const;
  static std::shared_ptr<AudioClip> MakeClip(const std::shared_ptr<SoundMixer>& mixer,
                                             std::vector<std::uint8_t> samples, bool cut,
                                             const std::string& name);

  // Shared with every clip, so that the device stays open until the last clip is gone.
  std::shared_ptr<SoundMixer> mixer_;
  std::vector<Voice> channelVoice_;  // which voice each mixer channel plays
  bool followClock_ = false;
  // Last: its thread ends before the mixer can close.
  std::unique_ptr<BackgroundWorker> worker_;
};

}  // namespace camins::sdl
