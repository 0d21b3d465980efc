// MPEG audio frame headers (MPEG 1, 2 and 2.5, layers I to III); see MpegAudioFrames.h.
#include "engine/formats/MpegAudioFrames.h"

namespace camins {

namespace {

// Kilobits a second by bitrate index; row 0 MPEG 1, row 1 MPEG 2 and 2.5; per layer I, II, III.
constexpr int kBitrates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

struct Frame {
  std::size_t length = 0;  // bytes, header included; 0 for no frame or a free-format one
  int samples = 0;
  int sampleRate = 0;
  bool freeFormat = false;
};

Frame ReadHeader(std::span<const std::uint8_t> b, std::size_t at) {
  Frame f;
  if (at + 4 > b.size() || b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) return f;
  const int version = (b[at + 1] >> 3) & 3;  // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
  const int layer = (b[at + 1] >> 1) & 3;    // 1 III, 2 II, 3 I
  const int bitrateIndex = b[at + 2] >> 4;
  const int rateIndex = (b[at + 2] >> 2) & 3;
  const int padding = (b[at + 2] >> 1) & 1;
  if (version == 1 || layer == 0 || bitrateIndex == 15 || rateIndex == 3) return f;
  const bool mpeg1 = version == 3;
  const int layerNumber = 4 - layer;  // 1, 2 or 3
  f.sampleRate = kSampleRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  if (bitrateIndex == 0) {
    f.freeFormat = true;
    return f;
  }
  const long bitrate = 1000L * kBitrates[mpeg1 ? 0 : 1][layerNumber - 1][bitrateIndex];
  if (layerNumber == 1) {
    f.samples = 384;
    f.length = static_cast<std::size_t>((12 * bitrate / f.sampleRate + padding) * 4);
  } else {
    f.samples = layerNumber == 3 && !mpeg1 ? 576 : 1152;
    f.length = static_cast<std::size_t>(f.samples / 8 * bitrate / f.sampleRate + padding);
  }
  return f;
}

// An ID3v2 tag's whole length, header and footer included; 0 when none starts at `at`.
std::size_t Id3v2Length(std::span<const std::uint8_t> b, std::size_t at) {
  if (at + 10 > b.size() || b[at] != 'I' || b[at + 1] != 'D' || b[at + 2] != '3') return 0;
  std::size_t size = 0;
  for (int i = 6; i < 10; ++i) {
    if (b[at + i] & 0x80) return 0;
    size = size << 7 | b[at + i];
  }
  return 10 + size + ((b[at + 5] & 0x10) ? 10 : 0);
}

}  // namespace

MpegAudioFrames MpegAudioFrames::Scan(std::span<const std::uint8_t> bytes, double stopAfterSeconds,
                                      std::size_t stopAfterSkipped) {
  MpegAudioFrames out;
  std::size_t at = 0;
  while (std::size_t tag = Id3v2Length(bytes, at)) at += tag;
  while (at + 4 <= bytes.size()) {
    const Frame f = ReadHeader(bytes, at);
    if (f.length >= 4 && at + f.length <= bytes.size()) {
      ++out.frames;
      out.seconds += static_cast<double>(f.samples) / f.sampleRate;
      at += f.length;
      out.end = at;
      if (out.seconds > stopAfterSeconds) {
        out.longer = true;
        break;
      }
      continue;
    }
    if (f.freeFormat && out.frames == 0 && out.skipped == 0) out.freeFormat = true;
    // A frame cut off at the end, a trailing tag or junk: the decoder skips it byte by byte too.
    ++out.skipped;
    ++at;
    if (out.skipped > stopAfterSkipped) break;
  }
  out.skipped += at < bytes.size() ? bytes.size() - at : 0;
  return out;
}

}  // namespace camins
