// The length of an MPEG audio stream read from its frame headers, without decoding it, so that a
// downloaded sound too long to decode safely can be refused first: seven hours of low-bitrate
// silence fit in 25 MB and decode to gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace camins {

struct MpegAudioFrames {
  std::size_t frames = 0;
  double seconds = 0;       // of the frames counted
  std::size_t end = 0;      // just past the last frame counted
  std::size_t skipped = 0;  // bytes between frames that are no frame (tags and ID3v2 aside)
  bool longer = false;      // the walk stopped as the frames passed `stopAfterSeconds`
  bool freeFormat = false;  // the first frame has no bitrate: its length cannot be read

  // Walks the frames from the start, past an ID3v2 tag; stops once they last longer than
  // `stopAfterSeconds`, or once more than `stopAfterSkipped` bytes were no frame (then the
  // bytes not walked count as skipped too).
  static MpegAudioFrames Scan(std::span<const std::uint8_t> bytes, double stopAfterSeconds,
                              std::size_t stopAfterSkipped = SIZE_MAX);
};

}  // namespace camins
