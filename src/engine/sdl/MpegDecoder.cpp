#include "engine/sdl/MpegDecoder.h"

#include <mpg123.h>

#include <memory>

namespace camins::sdl {

namespace {
struct HandleDeleter {
  void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};
struct StreamDeleter {
  void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;
using Stream = std::unique_ptr<SDL_AudioStream, StreamDeleter>;

// Moves what the stream has converted to the end of `out`, up to a frame past `maxBytes` in all;
// false once past them.
bool Drain(SDL_AudioStream* stream, std::vector<std::uint8_t>& out, std::size_t maxBytes,
           std::size_t frameBytes) {
  for (int ready; (ready = SDL_AudioStreamAvailable(stream)) > 0;) {
    const std::size_t at = out.size();
    const std::size_t room = maxBytes - std::min(maxBytes, at);
    // The stream hands out whole frames only.
    const std::size_t past = room > SIZE_MAX - frameBytes ? SIZE_MAX : room + frameBytes;
    const std::size_t take =
        std::min(static_cast<std::size_t>(ready), past) / frameBytes * frameBytes;
    if (take == 0) break;
    out.resize(at + take);
    const int got = SDL_AudioStreamGet(stream, out.data() + at, static_cast<int>(take));
    out.resize(at + static_cast<std::size_t>(std::max(got, 0)));
    if (got <= 0) break;
    if (out.size() > maxBytes) return false;
  }
  return true;
}
}  // namespace

bool MpegDecoder::Init(std::string& error) {
  // A no-op in today's library, required by older ones.
  const int r = mpg123_init();
  if (r == MPG123_OK) return true;
  error = mpg123_plain_strerror(r);
  return false;
}

MpegDecoder::Result MpegDecoder::Decode(const std::uint8_t* data, std::size_t size,
                                        const SoundFormat& to, std::size_t maxBytes,
                                        std::size_t expectedBytes) {
  Result result;
  int err = MPG123_OK;
  Handle handle(mpg123_new(nullptr, &err));
  if (!handle) {
    result.error = mpg123_plain_strerror(err);
    return result;
  }
  mpg123_handle* h = handle.get();
  // 16-bit output at the stream's own rate and channels; SDL converts it to the device's.
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_format_none(h);
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (std::size_t i = 0; i < rateCount; ++i)
    mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(h) != MPG123_OK || mpg123_feed(h, data, size) != MPG123_OK) {
    result.error = mpg123_strerror(h);
    return result;
  }
  if (expectedBytes) result.samples.reserve(std::min(expectedBytes, maxBytes + 1));

  const auto frameBytes = static_cast<std::size_t>(to.FrameBytes());
  Stream stream;
  std::vector<std::uint8_t> block(64 * 1024);
  for (;;) {
    std::size_t done = 0;
    const int r = mpg123_read(h, block.data(), block.size(), &done);
    if (r == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(h, &rate, &channels, &encoding);
      if (stream) {
        SDL_AudioStreamFlush(stream.get());
        if (!Drain(stream.get(), result.samples, maxBytes, frameBytes)) break;
      }
      stream.reset(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels),
                                      static_cast<int>(rate), to.format,
                                      static_cast<Uint8>(to.channels), to.frequency));
      if (!stream) {
        result.error = SDL_GetError();
        break;
      }
    } else if (r != MPG123_OK && r != MPG123_DONE && r != MPG123_NEED_MORE) {
      result.error = mpg123_strerror(h);
      break;
    }
    if (done > 0 && stream) {
      if (SDL_AudioStreamPut(stream.get(), block.data(), static_cast<int>(done)) != 0) {
        result.error = SDL_GetError();
        break;
      }
      if (!Drain(stream.get(), result.samples, maxBytes, frameBytes)) break;
    }
    // All the bytes were fed at once: wanting more is their end.
    if (r == MPG123_DONE || r == MPG123_NEED_MORE) {
      if (stream) {
        SDL_AudioStreamFlush(stream.get());
        Drain(stream.get(), result.samples, maxBytes, frameBytes);
      }
      break;
    }
  }
  result.cut = result.samples.size() > maxBytes;
  // A stream cut short by a broken frame keeps what was decoded, as a player would.
  if (!result.samples.empty())
    result.error.clear();
  else if (result.error.empty())
    result.error = "empty";
  return result;
}

}  // namespace camins::sdl
