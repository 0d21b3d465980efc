// Fuzz target for downloaded sounds through the SDL back end on the dummy driver: any bytes give a
// clip of a finite, positive length, or nothing and one log line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sdl/SdlAudio.h"
#include "fuzz/FuzzCheck.h"

namespace {
// One mixer for the whole run, as the game has.
struct Mixer {
  Mixer() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    camins::Log::SetEchoToStderr(false);
    CAMINS_FUZZ_CHECK(audio.Open(), "the mixer opens on the dummy driver");
  }
  camins::sdl::SdlAudio audio;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Mixer mixer;
  const std::vector<std::uint8_t> bytes(data, data + size);
  camins::LogCapture log;
  // Odd sizes go the way the quiz takes, through the back end's worker.
  std::shared_ptr<camins::AudioClip> clip;
  if (size % 2 == 0) {
    clip = mixer.audio.Decode(bytes, "fuzz.mp3");
  } else {
    auto later = mixer.audio.DecodeLater(bytes, "fuzz.mp3");
    while (!later->IsDone()) std::this_thread::yield();
    clip = later->Take();
  }
  CAMINS_FUZZ_CHECK(log.Lines().size() == (clip ? 0u : 1u), "a refused sound is one log line");
  if (clip) {
    CAMINS_FUZZ_CHECK(std::isfinite(clip->length()) && clip->length() > 0, "a clip has a length");
    CAMINS_FUZZ_CHECK(clip->length() <= camins::sdl::SdlAudio::kMaxDecodedSeconds,
                      "no clip longer than the limit");
    CAMINS_FUZZ_CHECK(clip->name() == "fuzz.mp3", "a clip keeps its name");
  }
  return 0;
}
