// Clips decoded from MPEG bytes on the dummy driver, as in a headless run: the clip's length,
// is-playing on the game's clock, and a clean refusal of bytes that are not sound; and voices on
// a device that writes what it plays.
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/sdl/SdlAudio.h"
#include "support/MpegSilence.h"

namespace camins {
namespace {

std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(CAMINS_FIXTURES_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixture is 0.4 s of a 660 Hz tone, mono, 22.05 kHz, encoded by lame at 32 kbit/s.
const char kTone[] = "audio/tone.mp3";

TEST(SdlAudio, AnMpegClipPlaysForItsLengthOnTheGamesClock) {
  sdl::SdlAudio audio;
  ASSERT_TRUE(audio.Open());
  EXPECT_TRUE(audio.followsClock());
  Engine engine;
  engine.AddService(audio);

  std::vector<std::uint8_t> bytes = ReadFixture(kTone);
  ASSERT_FALSE(bytes.empty());
  std::shared_ptr<AudioClip> clip = audio.Decode(bytes, "tone");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "tone");
  // The encoder pads a few milliseconds at both ends.
  EXPECT_GT(clip->length(), 0.39f);
  EXPECT_LT(clip->length(), 0.5f);

  auto& source = GameObject::Create("question").AddComponent<AudioSource>();
  source.clip = clip;
  source.Play();
  float played = 0;
  while (source.isPlaying() && played < 2) {
    engine.Frame(1.0f / 60);
    played += 1.0f / 60;
  }
  EXPECT_NEAR(played, clip->length(), 1.0f / 60 + 1e-4f);
}

TEST(SdlAudio, BytesThatAreNotSoundGiveNoClipAndOneErrorLine) {
  sdl::SdlAudio audio;
  ASSERT_TRUE(audio.Open());
  std::vector<std::uint8_t> tone = ReadFixture(kTone);
  std::string html = "<html><body>404 Not Found</body></html>";
  const std::vector<std::vector<std::uint8_t>> cases = {
      {},
      {html.begin(), html.end()},
      {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13},
      {tone.begin(), tone.begin() + 4},  // a frame header and nothing after it
      // A WAV header claiming 4 GB of samples: a WAV reader would try to allocate them all.
      {'R', 'I', 'F', 'F', 0xff, 0xff, 0xff, 0xff, 'W',  'A',  'V',  'E',  'f',  'm',  't', ' ',
       16,  0,   0,   0,   1,    0,    2,    0,    0x44, 0xac, 0,    0,    0x10, 0xb1, 2,   0,
       4,   0,   16,  0,   'd',  'a',  't',  'a',  0xff, 0xff, 0xff, 0xff, 0,    0},
  };
  for (const auto& bytes : cases) {
    LogCapture log;
    EXPECT_EQ(audio.Decode(bytes, "bad"), nullptr) << bytes.size() << " bytes";
    ASSERT_EQ(log.Errors().size(), 1u) << bytes.size() << " bytes";
    EXPECT_EQ(log.Errors()[0].rfind("audio clip bad: ", 0), 0u) << log.Errors()[0];
  }
}

// A downloaded MP3 of seven hours of low-bitrate silence, 25 MB, was decoded whole to 44.1 kHz
// stereo: 4.6 GB, and a crash inside the mixer. Ten minutes took a second and 100 MB.
TEST(SdlAudio, ASoundLongerThanAFewMinutesIsRefusedBeforeItIsDecoded) {
  sdl::SdlAudio audio;
  ASSERT_TRUE(audio.Open());
  for (double seconds : {600.0, 7 * 3600.0}) {
    SCOPED_TRACE(seconds);
    const std::vector<std::uint8_t> bytes = test::SilentMp3(seconds);
    LogCapture log;
    EXPECT_EQ(audio.Decode(bytes, "long"), nullptr);
    std::shared_ptr<Audio::PendingClip> later = audio.DecodeLater(bytes, "long");
    ASSERT_TRUE(later->IsDone()) << "refused at once, never handed to the decoder";
    EXPECT_EQ(later->Take(), nullptr);
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_THAT(log.Errors()[0],
                testing::MatchesRegex("audio clip long: longer than 3 min \\(its first 250[01] "
                                      "frames last 3 min\\); refused"));
    EXPECT_EQ(log.Errors()[1], log.Errors()[0]);
  }
}

// The clips a question may have are decoded on the back end's worker: the call returns before
// the decoding is done, and the frames go on meanwhile.
TEST(SdlAudio, ADownloadedSoundIsDecodedWhileTheFramesGoOn) {
  sdl::SdlAudio audio;
  ASSERT_TRUE(audio.Open());
  LogCapture log;
  const double seconds = 170;
  std::shared_ptr<Audio::PendingClip> later = audio.DecodeLater(test::SilentMp3(seconds), "long");
  EXPECT_FALSE(later->IsDone()) << "decoded on the caller's thread";
  for (int i = 0; i < 30000 && !later->IsDone(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(later->IsDone());
  std::shared_ptr<AudioClip> clip = later->Take();
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), seconds, 0.2);
  EXPECT_EQ(later->Take(), nullptr) << "taken once";

  // Dropped before it is done: the result goes with the worker, nothing leaks.
  audio.DecodeLater(test::SilentMp3(60), "dropped");
}

// On a real device (SDL's disk driver, which writes what it plays to a file) a voice plays until
// the device has played it, its samples reach the output, and a stop silences it at once.
TEST(SdlAudio, OnADeviceAVoicePlaysItsSamplesUntilTheyEndOrItIsStopped) {
  const std::string out = testing::TempDir() + "/camins-disk-audio.raw";
  std::remove(out.c_str());
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);  // ms a block: faster than real time
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
  {
    sdl::SdlAudio audio;
    ASSERT_TRUE(audio.Open());
    ASSERT_FALSE(audio.followsClock());
    Engine engine;
    engine.AddService(audio);
    std::shared_ptr<AudioClip> clip = audio.Decode(ReadFixture(kTone), "tone");
    ASSERT_TRUE(clip);

    Audio::Voice played = audio.Play(*clip, 1);
    ASSERT_NE(played, 0u);
    EXPECT_TRUE(audio.IsPlaying(played));
    for (int i = 0; i < 10000 && audio.IsPlaying(played); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(audio.IsPlaying(played)) << "the device played it to its end";

    Audio::Voice stopped = audio.Play(*clip, 1);
    ASSERT_NE(stopped, 0u);
    audio.Stop(stopped);
    EXPECT_FALSE(audio.IsPlaying(stopped));
  }
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);

  std::ifstream in(out, std::ios::binary);
  const std::vector<char> raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> samples(raw.size() / 2);
  std::memcpy(samples.data(), raw.data(), samples.size() * 2);
  const auto loud = std::count_if(samples.begin(), samples.end(),
                                  [](std::int16_t s) { return std::abs(s) > 3000; });
  // The 0.4 s tone at 44.1 kHz stereo is about 35,000 samples; most swing past a tenth of full.
  EXPECT_GT(loud, 10000) << raw.size() << " bytes written";
}

}  // namespace
}  // namespace camins
