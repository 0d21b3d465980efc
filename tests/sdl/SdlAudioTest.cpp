// Clips decoded by SDL2_mixer from MPEG bytes on the dummy driver, as in a headless run: the
// clip's length, is-playing on the game's clock, and a clean refusal of bytes that are not sound.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/sdl/SdlAudio.h"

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
      // A WAV header claiming 4 GB of samples: the mixer would try to allocate them all.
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

}  // namespace
}  // namespace camins
