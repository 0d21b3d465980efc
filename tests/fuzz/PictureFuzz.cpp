// Fuzz target for downloaded pictures through the SDL back end (software renderer, headless):
// any bytes give a texture within the download limit, or nothing and one log line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/Pictures.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "fuzz/FuzzCheck.h"

namespace {
// One headless window for the whole run: opening SDL per input would measure SDL, not decoding.
struct Screen {
  Screen() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    camins::Log::SetEchoToStderr(false);
    CAMINS_FUZZ_CHECK(window.Open({true, 64, 64, "fuzz"}), "a headless window opens");
    renderer = std::make_unique<camins::sdl::SdlRenderer>(window.renderer(), "assets");
    graphics = std::make_unique<camins::Graphics>(*renderer);
  }
  camins::sdl::SdlWindow window;
  std::unique_ptr<camins::sdl::SdlRenderer> renderer;
  std::unique_ptr<camins::Graphics> graphics;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Screen screen;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  camins::LogCapture log;
  // Odd sizes go the way the quiz takes, through the back end's worker.
  camins::TexturePtr t;
  if (size % 2 == 0) {
    t = camins::Pictures::FromDownload(bytes, "fuzz.png");
  } else {
    auto later = camins::Pictures::FromDownloadLater(bytes, "fuzz.png");
    while (!later->IsDone()) std::this_thread::yield();
    t = later->Take();
  }
  CAMINS_FUZZ_CHECK(log.Lines().size() == (t ? 0u : 1u), "a refused picture is one log line");
  if (t) {
    CAMINS_FUZZ_CHECK(t->width() > 0 && t->height() > 0, "a picture has pixels");
    CAMINS_FUZZ_CHECK(t->width() <= camins::Pictures::kMaxDownloadSide &&
                          t->height() <= camins::Pictures::kMaxDownloadSide,
                      "within the download limit");
  }
  return 0;
}
