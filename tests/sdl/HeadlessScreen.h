// A headless SDL screen for pixel tests: the software renderer on an off-screen surface, the
// drawing service over it, and reading back a saved screenshot.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/drawing/Graphics.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"

namespace camins::test {

struct Rgba {
  int r, g, b, a;
};

// A PNG read back, for looking at pixels.
class Picture {
 public:
  explicit Picture(const std::string& path) : surface_(IMG_Load(path.c_str())) {
    if (surface_) {
      SDL_Surface* s = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(surface_);
      surface_ = s;
    }
  }
  ~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // Pixel x, y counted from the top left.
  Rgba At(int x, int y) const {
    const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  SDL_Surface* surface_;
};

inline bool Close(Rgba a, Rgba b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline Rgba FromColor(Color c) {
  return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255)),
          int(std::lround(c.a * 255))};
}

class HeadlessScreen : public ::testing::Test {
 protected:
  void Open(int width, int height) {
    ASSERT_TRUE(window.Open({true, width, height, "test"}));
    renderer = std::make_unique<sdl::SdlRenderer>(window.renderer(), engine->paths().assetsDir);
    graphics = std::make_unique<Graphics>(*renderer);
    engine->AddService(*graphics);
  }
  void TearDown() override {
    engine.reset();
    graphics.reset();
    renderer.reset();
  }
  std::string OutputPath(const std::string& name) const {
    return ::testing::TempDir() + "/" + name;
  }

  sdl::SdlWindow window;
  std::unique_ptr<sdl::SdlRenderer> renderer;
  std::unique_ptr<Graphics> graphics;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

}  // namespace camins::test
