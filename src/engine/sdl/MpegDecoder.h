// Decodes MPEG audio (layers I-III) from memory with libmpg123 and converts it to a device's
// format with SDL's resampler. Safe on any thread; logs nothing, it says why in its result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sdl/SoundMixer.h"

namespace camins::sdl {

class MpegDecoder {
 public:
  struct Result {
    std::vector<std::uint8_t> samples;  // in the format asked for; empty when `error` says why
    std::string error;
    bool cut = false;  // stopped at `maxBytes`: the stream held more
  };

  // Call once before decoding (the library's set-up), on the main thread.
  static bool Init(std::string& error);

  // `expectedBytes` reserves room for the output (the length its frames announced).
  static Result Decode(const std::uint8_t* data, std::size_t size, const SoundFormat& to,
                       std::size_t maxBytes, std::size_t expectedBytes = 0);
};

}  // namespace camins::sdl
