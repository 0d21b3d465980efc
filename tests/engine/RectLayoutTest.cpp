// Anchored layout: the screen rectangles of elements with stretch and point anchors and several
// pivots at two window sizes, moves made through the transform, grids and rows.
#include <gtest/gtest.h>

#include "engine/DrawingFixture.h"
#include "engine/animation/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/WidgetFactory.h"

namespace camins::test {
namespace {

class RectLayout : public DrawingTest {};

struct Element {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect atFullHd;  // screen pixels from the top left at 1920 × 1080 (one pixel per unit)
  Rect at960;     // at 960 × 720: the overlay is 1440 × 1080 units at 2/3 pixel each
};

TEST_F(RectLayout, AnchorsAndPivotsGiveTheRightRectanglesAtTwoWindowSizes) {
  Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
  canvas.matchWidthOrHeight = 1;
  const float k = 2.f / 3.f;
  const Element table[] = {
      {"stretched with margins 10 20 30 40",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-10, -10},
       {-40, -60},
       {10, 40, 1880, 1020},
       {10 * k, 40 * k, 1400 * k, 1020 * k}},
      {"top right corner, pivot there",
       {1, 1},
       {1, 1},
       {1, 1},
       {-40, -40},
       {600, 400},
       {1280, 40, 600, 400},
       {800 * k, 40 * k, 600 * k, 400 * k}},
      {"centre, pivot lower left",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {200, 100},
       {1060, 390, 200, 100},
       {820 * k, 390 * k, 200 * k, 100 * k}},
      {"bottom band",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 30},
       {-100, 200},
       {50, 850, 1820, 200},
       {50 * k, 850 * k, 1340 * k, 200 * k}},
  };
  std::vector<RectTransform*> rts;
  for (const Element& e : table) {
    RectTransform& rt = WidgetFactory::MakeRect(canvas.gameObject(), e.name);
    rt.SetAnchors(e.anchorMin, e.anchorMax).SetPivot(e.pivot).SetSizeDelta(e.sizeDelta);
    rt.SetAnchoredPosition(e.anchoredPosition);
    rts.push_back(&rt);
  }
  // A child at the bottom centre of the corner element.
  RectTransform& child = WidgetFactory::MakeRect(rts[1]->gameObject(), "child", {100, 50});
  child.SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 10});

  Resize(1920, 1080);
  for (std::size_t i = 0; i < rts.size(); ++i) {
    SCOPED_TRACE(table[i].name);
    ExpectRectNear(rts[i]->ScreenRect(), table[i].atFullHd);
  }
  ExpectRectNear(child.ScreenRect(), {1530, 380, 100, 50});
  ExpectRectNear(rts[0]->rect(), {-940, -510, 1880, 1020});

  Resize(960, 720);
  EXPECT_NEAR(canvas.scaleFactor(), k, 1e-5);
  for (std::size_t i = 0; i < rts.size(); ++i) {
    SCOPED_TRACE(table[i].name);
    ExpectRectNear(rts[i]->ScreenRect(), table[i].at960);
  }
  ExpectRectNear(child.ScreenRect(), {1050 * k, 380 * k, 100 * k, 50 * k});
}

TEST_F(RectLayout, MovesThroughTheTransformCarryIntoTheAnchoredPosition) {
  Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
  canvas.matchWidthOrHeight = 1;
  RectTransform& strip = WidgetFactory::MakeRect(canvas.gameObject(), "strip", {200, 100});
  strip.SetAnchor({0, 1}).SetAnchoredPosition({300, -100});
  TweenLocalMoveAxis(strip.transform(), Axis::X, strip.transform().localPosition().x - 120, 0.5f);
  Frames(40);
  EXPECT_NEAR(strip.anchoredPosition().x, 180, 1e-3);
  EXPECT_NEAR(strip.anchoredPosition().y, -100, 1e-3);
  // The element keeps to its corner when the window changes.
  Resize(960, 720);
  ExpectRectNear(strip.ScreenRect(), {80 * 2 / 3.f, 50 * 2 / 3.f, 200 * 2 / 3.f, 100 * 2 / 3.f});

  // A point element anchored at the lower left reads its distance from the left side.
  RectTransform& probe = WidgetFactory::MakeRect(canvas.gameObject(), "probe", {0, 0});
  probe.SetAnchor({0, 0});
  probe.transform().SetPosition({300, 100, 0});  // the overlay's world: pixels from the lower left
  EXPECT_NEAR(probe.anchoredPosition().x, 450, 1e-3);
  EXPECT_NEAR(probe.anchoredPosition().y, 150, 1e-3);
}

TEST_F(RectLayout, GridConstraintCountSetsTheColumns) {
  Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
  GridLayoutGroup& grid =
      WidgetFactory::MakeGrid(canvas.gameObject(), "answers", {820, 280}, {390, 120}, 2, {20, 20});
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 4; ++i)
    cells.push_back(&WidgetFactory::MakeRect(grid.gameObject(), "answer" + std::to_string(i)));
  auto centre = [&](int i) {
    return cells[std::size_t(i)]->ScreenCenter() - grid.rectTransform().ScreenCenter();
  };

  Frames(1);
  EXPECT_EQ(grid.columns(), 2);
  Vector2 two[] = {{-205, -70}, {205, -70}, {-205, 70}, {205, 70}};  // screen y runs down
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(centre(i).x, two[i].x, 1e-3) << i;
    EXPECT_NEAR(centre(i).y, two[i].y, 1e-3) << i;
    ExpectRectNear(cells[std::size_t(i)]->rect(), {-195, -60, 390, 120});
  }

  grid.constraintCount = 1;
  Frames(1);
  EXPECT_EQ(grid.columns(), 1);
  float one[] = {-210, -70, 70, 210};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(centre(i).x, 0, 1e-3) << i;
    EXPECT_NEAR(centre(i).y, one[i], 1e-3) << i;
  }

  // Hidden answers take no cell; one answer in two columns sits alone in the middle.
  grid.constraintCount = 2;
  for (int i = 1; i < 4; ++i) cells[std::size_t(i)]->gameObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(grid.columns(), 1);
  EXPECT_NEAR(centre(0).x, 0, 1e-3);
  EXPECT_NEAR(centre(0).y, 0, 1e-3);
}

TEST_F(RectLayout, RowPlacesItsChildrenOneAfterAnother) {
  Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
  RowLayoutGroup& row = WidgetFactory::MakeRow(canvas.gameObject(), "cards", {2000, 300}, 50);
  row.childAlignment = TextAnchor::MiddleLeft;
  row.padding.left = 10;
  std::vector<RectTransform*> cards;
  for (int i = 0; i < 3; ++i)
    cards.push_back(&WidgetFactory::MakeRect(row.gameObject(), "card", {550, 250}));
  Frames(1);
  float left = row.rectTransform().ScreenRect().x;
  for (int i = 0; i < 3; ++i) {
    Rect r = cards[std::size_t(i)]->ScreenRect();
    EXPECT_NEAR(r.x - left, 10 + 600.f * float(i), 1e-3) << i;
    EXPECT_NEAR(r.center().y, row.rectTransform().ScreenCenter().y, 1e-3);
  }
  EXPECT_NEAR(row.ContentLength(), 10 + 3 * 550 + 2 * 50, 1e-3);
}

}  // namespace
}  // namespace camins::test
