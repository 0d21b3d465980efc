// MPEG audio decoded into the device's format: a mono 22.05 kHz tone comes out as stereo at the
// device's rate with its sound in it, and a stream longer than the room given stops just past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/sdl/MpegDecoder.h"
#include "support/MpegSilence.h"

namespace camins::sdl {
namespace {

std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(CAMINS_FIXTURES_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MpegDecoder, AToneComesOutInTheDevicesFormatAndALongStreamStopsAtItsRoom) {
  std::string error;
  ASSERT_TRUE(MpegDecoder::Init(error)) << error;
  const SoundFormat device{48000, 2, AUDIO_S16SYS};

  // 0.4 s of 660 Hz, mono, 22.05 kHz.
  const std::vector<std::uint8_t> tone = ReadFixture("audio/tone.mp3");
  ASSERT_FALSE(tone.empty());
  MpegDecoder::Result r = MpegDecoder::Decode(tone.data(), tone.size(), device, SIZE_MAX);
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.cut);
  const double seconds = static_cast<double>(r.samples.size()) / device.FrameBytes() / 48000;
  EXPECT_GT(seconds, 0.39);
  EXPECT_LT(seconds, 0.5);
  std::vector<std::int16_t> pcm(r.samples.size() / 2);
  std::memcpy(pcm.data(), r.samples.data(), pcm.size() * 2);
  int loudest = 0;
  bool sameBothSides = true;
  for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
    loudest = std::max(loudest, std::abs(static_cast<int>(pcm[i])));
    sameBothSides = sameBothSides && pcm[i] == pcm[i + 1];
  }
  EXPECT_GT(loudest, 3000) << "the tone, not silence";
  EXPECT_TRUE(sameBothSides) << "mono on both channels";

  const std::size_t room = static_cast<std::size_t>(device.FrameBytes()) * 48000;  // 1 s
  const std::vector<std::uint8_t> ten = test::SilentMp3(10);
  r = MpegDecoder::Decode(ten.data(), ten.size(), device, room);
  EXPECT_TRUE(r.cut);
  EXPECT_EQ(r.error, "");
  EXPECT_GT(r.samples.size(), room);
  EXPECT_LE(r.samples.size(), room + 64 * 1024) << "stopped just past its room";

  const std::vector<std::uint8_t> junk(4000, 0x55);
  r = MpegDecoder::Decode(junk.data(), junk.size(), device, room);
  EXPECT_NE(r.error, "");
  EXPECT_TRUE(r.samples.empty());
}

}  // namespace
}  // namespace camins::sdl
