// Keeping a speech bubble inside the screen: the shift that brings an element in from either
// side, and the placement of the list, the bubble and its arrow over a target.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/NullRenderer.h"
#include "engine/ui/WidgetFactory.h"
#include "map/BafaradaController.h"

namespace camins {
namespace {

class Bubble : public ::testing::Test {
 protected:
  Bubble() : renderer(1280, 720), graphics(renderer) {
    engine.AddService(graphics);
    Canvas& canvas = WidgetFactory::MakeCanvas("Canvas");
    root = &canvas.gameObject();
    bubble.canvas = RectTransform::Of(*root).WeakAs<RectTransform>();
    engine.Frame(1 / 60.f);
  }
  // The world position of a point `x` layout units from the overlay's left side, at mid height.
  Vector3 AtX(float x) {
    RectTransform& p = WidgetFactory::MakeRect(*root, "Probe", {10, 10});
    p.SetAnchor({0, 0.5f}).SetAnchoredPosition({x, 0});
    Vector3 world = p.transform().position();
    p.gameObject().SetActive(false);
    return world;
  }

  NullRenderer renderer;
  Graphics graphics;
  Engine engine;
  GameObject* root = nullptr;
  BafaradaController& bubble = GameObject::Create("Bubble").AddComponent<BafaradaController>();
};

TEST_F(Bubble, AnElementOverASideIsShiftedBackInsideWithItsMargin) {
  const float width = RectTransform::Of(*root).rect().width;
  ASSERT_FLOAT_EQ(width, 1920);  // layout units whatever the window
  EXPECT_NEAR(bubble.GetSizeOutScreen(AtX(50), 100, 90), 140, 1e-3f);
  EXPECT_NEAR(bubble.GetSizeOutScreen(AtX(width - 50), 100, 90), -140, 1e-3f);
  EXPECT_EQ(bubble.GetSizeOutScreen(AtX(width / 2), 100, 90), 0);
  // Wider than the overlay less both margins: the left side wins.
  EXPECT_NEAR(bubble.GetSizeOutScreen(AtX(width / 2), width / 2, 90), 90, 1e-3f);
  // The probe element goes with the frame.
  engine.Frame(1 / 60.f);
  EXPECT_EQ(root->Find("bafaradaController_RefPoint"), nullptr);
}

TEST_F(Bubble, PlacesTheListTheBubbleAndTheArrowOverTheTarget) {
  RectTransform& list = WidgetFactory::MakeRect(*root, "Content", {3000, 200});
  list.SetAnchor({0, 0.5f}).SetPivot({0, 0.5f}).SetAnchoredPosition({0, 0});
  RectTransform& card = WidgetFactory::MakeRect(list.gameObject(), "Card", {300, 200});
  card.SetAnchor({0, 0.5f}).SetAnchoredPosition({1850, 0});  // partly beyond the right side
  RectTransform& centre = WidgetFactory::MakeRect(card.gameObject(), "Centre", {10, 10});
  RectTransform& pivot = WidgetFactory::MakeRect(*root, "Pivot", {10, 10});
  pivot.SetAnchor({0, 0});
  RectTransform& body = WidgetFactory::MakeRect(pivot.gameObject(), "Bafarada", {600, 200});
  RectTransform& arrow = WidgetFactory::MakeRect(pivot.gameObject(), "Arrow", {40, 40});
  arrow.SetAnchoredPosition({0, -120});
  bubble.scroll = list.WeakAs<RectTransform>();
  bubble.pivot = pivot.WeakAs<RectTransform>();
  bubble.bafarada = body.WeakAs<RectTransform>();
  bubble.arrow = arrow.WeakAs<RectTransform>();

  bubble.UpdatePosition(centre.transform().position(), centre, &card);
  // The card's right edge now keeps 90 units from the screen's right side.
  EXPECT_NEAR(list.anchoredPosition().x, 1920 - 90 - 150 - 1850, 1e-2f);
  // The bubble, 600 wide around the card's centre, is pushed in from the right side too.
  EXPECT_NEAR(pivot.anchoredPosition().x, 1920 - 90 - 300, 1e-2f);
  // The arrow points at the target and keeps its height on the bubble.
  Vector3 tip = arrow.transform().position();
  EXPECT_NEAR(tip.x, centre.transform().position().x, 1e-2f);
  EXPECT_FLOAT_EQ(arrow.anchoredPosition().y, -120);

  // Without an element the last one is used again.
  bubble.UpdatePosition(centre.transform().position(), centre, nullptr);
  EXPECT_EQ(bubble.buttonInScroll.Get(), &card);
  EXPECT_NEAR(list.anchoredPosition().x, 1920 - 90 - 150 - 1850, 1e-2f);
}

}  // namespace
}  // namespace camins
