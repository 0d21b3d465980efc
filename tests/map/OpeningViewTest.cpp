// The map's opening view: for each window shape, every marker inside the screen and clear of the
// overlays' places, and no farther away than that needs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "map/OpeningView.h"

namespace camins {
namespace {

// Where a world rectangle lands on the screen (pixels, y down) for a camera at `at`.
Rect OnScreen(const Rect& m, Vector3 at, Vector2 screen, float fov) {
  const float height = -at.z * 2 * std::tan(fov * 0.5f * 3.14159265f / 180);
  const float perPixel = height / screen.y;
  return Rect::MinMax(
      {(m.x - at.x) / perPixel + screen.x / 2, (at.y - m.yMax()) / perPixel + screen.y / 2},
      {(m.xMax() - at.x) / perPixel + screen.x / 2, (at.y - m.y) / perPixel + screen.y / 2});
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST(OpeningView, EveryMarkerShowsClearOfTheOverlaysAtEveryShape) {
  // A land as wide as the maps, markers from edge to edge and in the corners.
  std::vector<Rect> markers;
  for (float x : {8.f, 30.f, 55.f, 80.f})
    for (float y : {8.f, 26.f, 44.f}) markers.push_back({x - 1.8f, y - 2.2f, 3.6f, 4.4f});
  const Vector2 sizes[] = {{1024, 768}, {1280, 800}, {1920, 1080}, {2340, 1080}, {2048, 1536}};
  for (Vector2 screen : sizes) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    // The board at the top left, the menu button at the top right, the hint at the bottom.
    const float u = screen.y / 1080;
    const std::vector<Rect> keepOut = {
        {28 * u, 28 * u, 440 * u, 330 * u},
        {screen.x - 140 * u, 28 * u, 112 * u, 112 * u},
        {screen.x / 2 - 450 * u, screen.y - 128 * u, 900 * u, 96 * u}};
    const Vector3 at = OpeningView::Fit(markers, keepOut, screen, 60, 0, 12);
    for (const Rect& m : markers) {
      Rect s = OnScreen(m, at, screen, 60);
      EXPECT_GE(s.x, 0);
      EXPECT_GE(s.y, 0);
      EXPECT_LE(s.xMax(), screen.x);
      EXPECT_LE(s.yMax(), screen.y);
      for (const Rect& k : keepOut) EXPECT_FALSE(Overlap(s, k));
    }
    // Not needlessly far: a little closer, and some marker would be hidden or cut.
    Vector3 closer{at.x, at.y, at.z * 0.9f};
    bool spoiled = false;
    for (const Rect& m : markers) {
      Rect s = OnScreen(m, closer, screen, 60);
      spoiled = spoiled || s.x < 0 || s.y < 0 || s.xMax() > screen.x || s.yMax() > screen.y;
      for (const Rect& k : keepOut) spoiled = spoiled || Overlap(s, k);
    }
    EXPECT_TRUE(spoiled);
  }
}

TEST(OpeningView, AtLeastTheLandsHeightIsShown) {
  const std::vector<Rect> one = {{10, 10, 2, 2}};
  const Vector3 at = OpeningView::Fit(one, {}, {1920, 1080}, 60, 40, 0);
  EXPECT_NEAR(-at.z * 2 * std::tan(30 * 3.14159265f / 180), 40, 0.01);
}

}  // namespace
}  // namespace camins
