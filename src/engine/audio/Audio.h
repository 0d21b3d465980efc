// The sound service behind audio sources: decodes clips from file bytes and plays them as voices.
// Without a device (tests, headless runs) a voice plays for its clip's length on the game's clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/FrameService.h"
#include "engine/core/Pending.h"

namespace camins {

class Audio : public FrameService {
 public:
  using Voice = std::uint64_t;  // 0 is no voice

  // The running engine's audio service, or none.
  static Audio* Find();

  using PendingClip = Pending<std::shared_ptr<AudioClip>>;

  // Longer sounds are refused before they are decoded: a clip is decoded whole into memory,
  // 10 MB a minute, and no question needs more than a few minutes.
  static constexpr double kMaxClipSeconds = 180;

  // A clip from the bytes of a sound file (MPEG audio); none, with a log line, when the bytes are
  // not a sound this back end can read or last longer than kMaxClipSeconds.
  virtual std::shared_ptr<AudioClip> Decode(const std::vector<std::uint8_t>& bytes,
                                            const std::string& name) = 0;
  // The same, decoded while the frames go on where the back end can (downloaded sounds).
  virtual std::shared_ptr<PendingClip> DecodeLater(std::vector<std::uint8_t> bytes,
                                                   const std::string& name) {
    return std::make_shared<Ready<std::shared_ptr<AudioClip>>>(Decode(bytes, name));
  }

  // Starts the clip from its beginning; 0 when it cannot be played.
  Voice Play(const AudioClip& clip, float volume);
  void Stop(Voice voice);
  bool IsPlaying(Voice voice) const;
  // A playing sound keeps the clock going, so that "is playing" ends on time.
  bool Busy() const override { return !voices_.empty(); }
  void SetVolume(Voice voice, float volume);

  // Takes the frame's time and forgets the voices that have ended.
  void BeforeUpdate(Engine& engine) override;

 protected:
  // The device's part; a back end without a device leaves them as they are.
  virtual bool StartOutput(Voice, const AudioClip&, float /*volume*/) { return true; }
  virtual void StopOutput(Voice) {}
  virtual void SetOutputVolume(Voice, float) {}
  // By default a voice plays until its clip's length has passed on the game's unscaled clock.
  virtual bool OutputPlaying(Voice, double endsAt) const { return now_ < endsAt; }

 private:
  struct Playing {
    Voice voice;
    double endsAt;
  };
  const Playing* FindVoice(Voice voice) const;

  std::vector<Playing> voices_;
  double now_ = 0;
  Voice next_ = 1;
};

// The back end of unit tests: no device, no decoder; clips are made directly and every play is
// remembered by clip name.
class NullAudio : public Audio {
 public:
  std::shared_ptr<AudioClip> Decode(const std::vector<std::uint8_t>& bytes,
                                    const std::string& name) override;
  const std::vector<std::string>& plays() const { return plays_; }

 protected:
  bool StartOutput(Voice, const AudioClip& clip, float) override;

 private:
  std::vector<std::string> plays_;
};

}  // namespace camins
