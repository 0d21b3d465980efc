// Drawing while the view moves: shapes and pictures that change size or slide off the screen in
// every frame are drawn from near copies or roughly, and properly as soon as they hold still.
#include <gtest/gtest.h>

#include "sdl/HeadlessScreen.h"

namespace camins::test {
namespace {

class MotionDrawing : public HeadlessScreen {
 protected:
  struct Frame {
    std::unique_ptr<Picture> shot;
    bool rough;
  };
  // One frame: the background, then `draw`; its screenshot, and whether it was drawn roughly.
  template <typename Draw>
  Frame DrawFrame(Draw draw) {
    renderer->Clear(under);
    draw();
    // Tests run side by side: each has a file of its own.
    std::string file = OutputPath(
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");
    EXPECT_TRUE(renderer->SaveScreenshot(file));
    return {std::make_unique<Picture>(file), renderer->DrewStandIns()};
  }
  // A zigzag band of eight segments from `at`, `scale` times 30 × 40 pixels a segment, eight
  // pixels wide at scale 1; `bend` moves the last point alone.
  void Zigzag(Vector2 at, float scale, Vector2 bend = {}) {
    std::vector<Vertex> v;
    std::vector<int> idx;
    for (int i = 0; i <= 8; ++i) {
      Vector2 p = at + Vector2{float(i) * 30, (i % 2) * 40.f} * scale + (i == 8 ? bend : Vector2{});
      v.push_back({p + Vector2{0, -4 * scale}, ink, {}});
      v.push_back({p + Vector2{0, 4 * scale}, ink, {}});
      if (i > 0) idx.insert(idx.end(), {2 * i - 2, 2 * i - 1, 2 * i, 2 * i - 1, 2 * i + 1, 2 * i});
    }
    renderer->DrawTriangles(nullptr, v, idx);
  }
  // Pixels of the ink's colour, and pixels where two frames differ, over the screen.
  static std::pair<int, int> Compare(const Picture& a, const Picture& b, Rgba colour) {
    int inked = 0, differ = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        inked += Close(a.At(x, y), colour, 10);
        differ += !Close(a.At(x, y), b.At(x, y), 10);
      }
    return {inked, differ};
  }

  const Color under = Color::Hex(0x204060);
  const Color ink = Color::Hex(0xE08020);
};

TEST_F(MotionDrawing, AZoomingShapeIsDrawnFromANearSizeAndAfreshOnceItHolds) {
  Open(640, 360);
  const Vector2 at{40.25f, 60};
  DrawFrame([&] { Zigzag(at, 1); });
  DrawFrame([&] { Zigzag(at, 1); });  // seen twice running: kept as a picture

  // Each frame a little larger, as under a zooming camera: the kept picture stands in, scaled.
  Frame zooming = DrawFrame([&] { Zigzag(at, 1.06f); });
  EXPECT_TRUE(zooming.rough);
  EXPECT_TRUE(engine->NeedsFrame()) << "a rough frame asks for one more";
  Frame held = DrawFrame([&] { Zigzag(at, 1.06f); });
  EXPECT_FALSE(held.rough) << "a size held for two frames is drawn afresh";
  EXPECT_FALSE(engine->NeedsFrame());
  auto [inked, differ] = Compare(*held.shot, *zooming.shot, FromColor(ink));
  EXPECT_GT(inked, 8 * 250);
  EXPECT_LT(differ, inked / 4) << "the stand-in differs by a pixel along the edges at most";

  // Much larger at once, or with a point of its own moved (a line that grows or bends): no
  // stand-in, the shape as it now is.
  EXPECT_FALSE(DrawFrame([&] { Zigzag(at, 1.6f); }).rough);
  Frame bent = DrawFrame([&] { Zigzag(at, 1.6f, {0, 25}); });
  EXPECT_FALSE(bent.rough);
  Vector2 end = at + Vector2{240 * 1.6f - 3, 25};  // inside the band's moved end
  EXPECT_TRUE(Close(bent.shot->At(int(end.x), int(end.y)), FromColor(ink), 10));
}

TEST_F(MotionDrawing, APictureSlidingOffTheEdgeShowsTheSamePixelsAsOnTheScreen) {
  Open(640, 360);
  // A tinted diagonal gradient, drawn scaled: every pixel tells where in the picture it lies.
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      px.insert(px.end(), {std::uint8_t(x * 2), std::uint8_t(y * 2), 200, 255});
  TexturePtr picture = renderer->CreateTexture(100, 100, px);
  const Color tint{1, 0.9f, 0.8f, 1};
  auto drawAt = [&](float x) {
    return DrawFrame([&] {
      renderer->DrawQuad(picture.get(), {{{x, 100}, {x + 160, 100}, {x + 160, 260}, {x, 260}}},
                         {0, 0, 1, 1}, tint);
    });
  };
  drawAt(300);
  Frame whole = drawAt(300);
  drawAt(-30);
  drawAt(-50);
  Frame cut = drawAt(-70);  // sliding off the left edge, in part from a copy
  EXPECT_FALSE(cut.rough);
  int differ = 0;
  for (int y = 100; y < 260; ++y)
    for (int u = 70; u < 160; ++u)
      differ += !Close(cut.shot->At(u - 70, y), whole.shot->At(300 + u, y), 3);
  EXPECT_EQ(differ, 0);
}

TEST_F(MotionDrawing, APictureChangingSizeIsScaledRoughlyUntilItHolds) {
  Open(640, 360);
  auto gradient = [&](int side, std::uint8_t alpha) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        px.insert(px.end(), {std::uint8_t(x * 255 / side), std::uint8_t(y * 255 / side),
                             std::uint8_t(255 - x * 255 / side), alpha});
    return renderer->CreateTexture(side, side, px);
  };
  auto drawSized = [&](const TexturePtr& picture, float side) {
    return DrawFrame([&] {
      renderer->DrawQuad(picture.get(),
                         {{{20, 10}, {20 + side, 10}, {20 + side, 10 + side}, {20, 10 + side}}},
                         {0, 0, 1, 1}, {1, 1, 1, 1});
    });
  };
  // A large opaque picture, the map's ground under a zoom.
  TexturePtr ground = gradient(200, 255);
  drawSized(ground, 300);
  Frame rough = drawSized(ground, 330);
  EXPECT_TRUE(rough.rough);
  EXPECT_TRUE(engine->NeedsFrame());
  Frame smooth = drawSized(ground, 330);
  EXPECT_FALSE(smooth.rough);
  EXPECT_FALSE(engine->NeedsFrame());
  // A smooth picture scaled roughly is still the same picture, nearly everywhere.
  EXPECT_LT(Compare(*rough.shot, *smooth.shot, {}).second, 330 * 330 / 50);

  // A small see-through one, a tree: drawn from its copy of a near size while its size changes,
  // but not from one much smaller.
  TexturePtr tree = gradient(100, 200);
  drawSized(tree, 104);
  EXPECT_TRUE(drawSized(tree, 112).rough);
  EXPECT_FALSE(drawSized(tree, 160).rough);
  EXPECT_FALSE(drawSized(tree, 160).rough);
}

// On a screen too large for a copy of its ground to be kept, the ground at rest must still be drawn
// smoothly: a frame drawn roughly asks for another, and a screen asking for ever never sleeps.
TEST_F(MotionDrawing, AScreenAtRestIsNotLeftRoughWhereNoCopyFits) {
  Open(2600, 1300);
  std::vector<std::uint8_t> px(200 * 200 * 4, 255);
  TexturePtr ground = renderer->CreateTexture(200, 200, px);
  auto draw = [&] {
    renderer->Clear(under);
    renderer->DrawQuad(ground.get(), {{{0, 0}, {2600, 0}, {2600, 1300}, {0, 1300}}}, {0, 0, 1, 1},
                       {1, 1, 1, 1});
    return renderer->DrewStandIns();
  };
  EXPECT_TRUE(draw()) << "first drawn at this size: roughly";
  EXPECT_FALSE(draw());
  EXPECT_FALSE(engine->NeedsFrame());
}

}  // namespace
}  // namespace camins::test
