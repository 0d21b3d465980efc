// The mixer's channels as the device's callback sees them (on the dummy driver): clips added at
// their volumes and clipped, a clip ending partway through a block, halting, and a busy mixer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/SoundMixer.h"

namespace camins::sdl {
namespace {

// `frames` stereo frames of one 16-bit value, as the device takes them.
std::vector<std::uint8_t> Constant(std::int16_t value, int frames) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2, value);
  std::vector<std::uint8_t> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

std::vector<std::int16_t> Pull(SoundMixer& mixer, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  mixer.MixInto(reinterpret_cast<std::uint8_t*>(out.data()), static_cast<int>(out.size() * 2));
  return out;
}

std::unique_ptr<SoundMixer> OpenStill() {
  std::string error;
  auto mixer = SoundMixer::Open(error, false);
  EXPECT_TRUE(mixer) << error;
  if (mixer) {
    EXPECT_EQ(mixer->format().format, AUDIO_S16SYS);
    EXPECT_EQ(mixer->format().channels, 2);
  }
  return mixer;
}

TEST(SoundMixer, ChannelsAddAtTheirVolumesClipAndEndWhereTheirSamplesDo) {
  auto mixer = OpenStill();
  ASSERT_TRUE(mixer);
  const std::vector<std::uint8_t> a = Constant(1000, 100), b = Constant(1000, 150);
  const std::vector<std::uint8_t> loud = Constant(30000, 40);
  const int ca = mixer->Play(a.data(), a.size(), SoundMixer::kMaxVolume);
  const int cb = mixer->Play(b.data(), b.size(), SoundMixer::kMaxVolume / 2);
  ASSERT_GE(ca, 0);
  ASSERT_GE(cb, 0);
  EXPECT_NE(ca, cb);

  std::vector<std::int16_t> out = Pull(*mixer, 60);
  EXPECT_EQ(out.front(), 1500);
  EXPECT_EQ(out.back(), 1500);
  // The first ends 40 frames into this block, the second plays on alone.
  out = Pull(*mixer, 60);
  EXPECT_EQ(out[2 * 39 + 1], 1500);
  EXPECT_EQ(out[2 * 40], 500);
  EXPECT_FALSE(mixer->Playing(ca));
  EXPECT_TRUE(mixer->Playing(cb));

  // Louder than 16 bits: clipped, not wrapped round.
  const int cl = mixer->Play(loud.data(), loud.size(), SoundMixer::kMaxVolume);
  mixer->SetVolume(cb, SoundMixer::kMaxVolume);
  mixer->Play(loud.data(), loud.size(), SoundMixer::kMaxVolume);
  out = Pull(*mixer, 10);
  EXPECT_EQ(out[0], 32767);
  mixer->HaltSamples(loud.data());
  EXPECT_FALSE(mixer->Playing(cl));
  out = Pull(*mixer, 10);
  EXPECT_EQ(out[0], 1000) << "the second clip at its new volume";
  mixer->Halt(cb);
  out = Pull(*mixer, 10);
  EXPECT_EQ(out, std::vector<std::int16_t>(20, 0));
}

TEST(SoundMixer, ABusyMixerRefusesAVoiceAndTakesOneWhenAChannelIsFree) {
  auto mixer = OpenStill();
  ASSERT_TRUE(mixer);
  const std::vector<std::uint8_t> clip = Constant(1, 10);
  for (int i = 0; i < SoundMixer::kMaxChannels; ++i)
    ASSERT_EQ(mixer->Play(clip.data(), clip.size(), SoundMixer::kMaxVolume), i);
  EXPECT_EQ(mixer->Play(clip.data(), clip.size(), SoundMixer::kMaxVolume), -1);
  mixer->Halt(5);
  EXPECT_EQ(mixer->Play(clip.data(), clip.size(), SoundMixer::kMaxVolume), 5);
  mixer->HaltAll();
  for (int i = 0; i < SoundMixer::kMaxChannels; ++i) EXPECT_FALSE(mixer->Playing(i));
}

// The started device pulls samples by itself: a short clip ends without anyone mixing it.
TEST(SoundMixer, AStartedDevicePlaysAClipToItsEnd) {
  std::string error;
  auto mixer = SoundMixer::Open(error);
  ASSERT_TRUE(mixer) << error;
  const std::vector<std::uint8_t> clip = Constant(100, mixer->format().frequency / 20);
  const int channel = mixer->Play(clip.data(), clip.size(), SoundMixer::kMaxVolume);
  ASSERT_GE(channel, 0);
  for (int i = 0; i < 10000 && mixer->Playing(channel); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(mixer->Playing(channel));
}

}  // namespace
}  // namespace camins::sdl
