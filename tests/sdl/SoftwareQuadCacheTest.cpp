// What the software renderer's cache of copies holds on to.
#include <gtest/gtest.h>

#include "engine/sdl/SoftwareQuadCache.h"
#include "sdl/HeadlessScreen.h"

namespace camins::test {
namespace {

// Drives the quad cache directly, on the renderer of a 320 × 200 headless screen, with NextFrame
// marking the frames by hand. One test covers how long copies live, the other the size of a cached
// plain fill.
class QuadCache : public HeadlessScreen {
 protected:
  void SetUp() override {
    Open(320, 200);
    cache = std::make_unique<sdl::SoftwareQuadCache>(window.renderer(), alive);
  }
  void TearDown() override {
    // The cache was built on the window's renderer, so it goes before the base class tears the
    // screen down.
    cache.reset();
    HeadlessScreen::TearDown();
  }
  std::shared_ptr<void> alive = std::make_shared<char>(0);
  std::unique_ptr<sdl::SoftwareQuadCache> cache;
};

TEST_F(QuadCache, CopiesOfAPictureGoWithIt) {
  auto picture = std::dynamic_pointer_cast<sdl::SdlTexture>(
      renderer->CreateTexture(40, 40, std::vector<std::uint8_t>(40 * 40 * 4, 200)));
  ASSERT_TRUE(picture);
  cache->Watch(*picture);
  const SDL_Rect all{0, 0, 40, 40};
  for (int frame = 0; frame < 2; ++frame) {
    cache->NextFrame();
    cache->Find(*picture, all, 60, 60, {255, 255, 255, 255}, 0);
    cache->Find(*picture, all, 80, 80, {255, 200, 255, 255}, 0);
  }
  // Four lookups leave two copies: each size and tint has its own, and the second frame adds none.
  ASSERT_EQ(cache->size(), 2u);
  picture.reset();
  EXPECT_EQ(cache->size(), 0u) << "no copy outlives its picture";
}

TEST_F(QuadCache, APlainColourIsKeptAsABandNotAsLargeAsTheFill) {
  const SDL_Color veil{10, 20, 30, 128};
  cache->NextFrame();
  cache->FindFill(1280, 720, veil);
  cache->NextFrame();
  const sdl::SdlTexture* fill = cache->FindFill(1280, 720, veil);
  ASSERT_TRUE(fill);
  EXPECT_GE(fill->width(), 1280);
  // At most 64 rows stand for 720, so covering the fill takes at least 12 bands.
  EXPECT_LE(fill->height(), 64);
}

}  // namespace
}  // namespace camins::test
