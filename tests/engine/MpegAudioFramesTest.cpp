// A sound's length read from its MPEG frame headers without decoding it: real and made-up
// streams, tags and junk around the frames, and a walk that stops once a stream is too long.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/formats/MpegAudioFrames.h"
#include "support/Fixtures.h"
#include "support/MpegSilence.h"

namespace camins {
namespace {

TEST(MpegAudioFrames, TheLengthOfAStreamIsTheSumOfItsFrames) {
  const std::vector<std::uint8_t> two = test::SilentMp3(2.0);
  MpegAudioFrames f = MpegAudioFrames::Scan(two, 180);
  EXPECT_EQ(f.frames, 28u);
  EXPECT_NEAR(f.seconds, 28 * test::kSilentFrameSeconds, 1e-9);
  EXPECT_EQ(f.end, two.size());
  EXPECT_EQ(f.skipped, 0u);
  EXPECT_FALSE(f.longer);

  // 0.4 s of a tone from lame: MPEG 2 layer III, 22.05 kHz, with the encoder's padding.
  MpegAudioFrames tone = MpegAudioFrames::Scan(test::ReadFixture("audio/tone.mp3"), 180);
  EXPECT_GT(tone.seconds, 0.39);
  EXPECT_LT(tone.seconds, 0.5);
  EXPECT_FALSE(tone.freeFormat);
}

// Seven hours of silence in 25 MB, as a hostile server sent it: the walk stops past the limit,
// having read a few hundred kilobytes of it.
TEST(MpegAudioFrames, AStreamTooLongStopsTheWalkPastTheLimit) {
  const std::vector<std::uint8_t> long7h = test::SilentMp3(7 * 3600);
  ASSERT_GT(long7h.size(), 25'000'000u);
  MpegAudioFrames f = MpegAudioFrames::Scan(long7h, 180);
  EXPECT_TRUE(f.longer);
  EXPECT_GT(f.seconds, 180);
  EXPECT_LT(f.seconds, 180 + test::kSilentFrameSeconds * 1.5);
  EXPECT_LT(f.end, 200'000u);
}

TEST(MpegAudioFrames, TagsAreSkippedAndJunkIsCounted) {
  std::vector<std::uint8_t> bytes = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};  // a 20-byte tag
  bytes.resize(30, 0xFF);  // its body may hold anything, frame syncs too
  const std::vector<std::uint8_t> one = test::SilentMp3(1.0);
  bytes.insert(bytes.end(), one.begin(), one.end());
  bytes.insert(bytes.end(), 500, 0x55);  // junk, then more frames
  bytes.insert(bytes.end(), one.begin(), one.end());
  bytes.insert(bytes.end(), {'T', 'A', 'G'});
  MpegAudioFrames f = MpegAudioFrames::Scan(bytes, 180);
  EXPECT_EQ(f.frames, 2 * (one.size() / 72));
  EXPECT_EQ(f.skipped, 503u);
  EXPECT_EQ(f.end, bytes.size() - 3);

  // Junk past the limit ends the walk: 25 MB of it are not read byte by byte on the main thread.
  std::vector<std::uint8_t> junk = one;
  junk.resize(25'000'000, 0x55);
  junk.insert(junk.end(), one.begin(), one.end());
  MpegAudioFrames cut = MpegAudioFrames::Scan(junk, 180, 1000);
  EXPECT_EQ(cut.frames, one.size() / 72) << "the frames after the junk are not walked";
  EXPECT_EQ(cut.skipped, junk.size() - one.size());
  EXPECT_EQ(cut.end, one.size());

  const std::vector<std::uint8_t> freeFormat = {0xFF, 0xE3, 0x08, 0xC0, 0, 0, 0, 0};
  EXPECT_TRUE(MpegAudioFrames::Scan(freeFormat, 180).freeFormat);
  EXPECT_EQ(MpegAudioFrames::Scan(freeFormat, 180).frames, 0u);
}

}  // namespace
}  // namespace camins
