// MPEG audio made by the test itself: silence as MPEG 2.5 layer III frames, mono, 8 kHz, 8 kbit/s
// (72 bytes a frame, 576 samples), the lowest bitrate there is: seven hours fit in 25 MB.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace camins::test {

constexpr double kSilentFrameSeconds = 576.0 / 8000;

inline std::vector<std::uint8_t> SilentMp3(double seconds) {
  const auto frames = static_cast<std::size_t>(std::ceil(seconds / kSilentFrameSeconds));
  std::vector<std::uint8_t> bytes(frames * 72, 0);
  for (std::size_t f = 0; f < frames; ++f) {
    // Sync, MPEG 2.5, layer III, no CRC; 8 kbit/s, 8 kHz, no padding; mono. The side
    // information and the data that follow are all zeros: silence.
    bytes[f * 72] = 0xFF;
    bytes[f * 72 + 1] = 0xE3;
    bytes[f * 72 + 2] = 0x18;
    bytes[f * 72 + 3] = 0xC0;
  }
  return bytes;
}

}  // namespace camins::test
