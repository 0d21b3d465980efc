// Presses and drags reaching the widgets through the real input path: raw finger events, the
// input's frame snapshot, and the widget layer that runs after it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/NullRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/WidgetFactory.h"

namespace camins::test {
namespace {

// A control whose press always fails.
class Exploding : public Selectable {
 public:
  void Press() override { throw std::runtime_error("broken control"); }
};

class UiInputTest : public ::testing::Test {
 protected:
  UiInputTest() : graphics(renderer), ui(input) {
    engine.AddService(input);
    engine.AddService(ui);
    engine.AddService(graphics);
    input.SetWidgetHitTest([](Vector2 p) { return UiRaycaster::IsPointerOverWidget(p); });
    canvas = &WidgetFactory::MakeCanvas("HUD");
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f);
  }
  void Tap(Vector2 p, Input::Source finger = 1) {
    input.InjectFingerDown(finger, p);
    Frames();
    input.InjectFingerUp(finger, p);
    Frames();
  }
  Button& MakeButton(const std::string& name, Vector2 at, int* presses,
                     GameObject* parent = nullptr) {
    Button& b = WidgetFactory::MakeButton(parent ? *parent : canvas->gameObject(), name, name,
                                          [presses] { ++*presses; });
    b.rectTransform().SetAnchoredPosition(at);
    return b;
  }

  // The services outlive the engine.
  NullRenderer renderer{1920, 1080};
  Graphics graphics;
  Input input;
  UiInput ui;
  Engine engine;
  Canvas* canvas = nullptr;
};

// The reference overlay is the size of the screen: layout (0, 0) is the screen's centre.
const Vector2 kCentre{960, 540};

TEST_F(UiInputTest, ATapPressesTheButtonOnceWhenTheFingerIsLifted) {
  int presses = 0;
  Button& b = MakeButton("Juga", {0, 0}, &presses);
  Frames();
  input.InjectFingerDown(1, kCentre);
  Frames(3);
  EXPECT_TRUE(b.isPressed());
  EXPECT_EQ(presses, 0);  // nothing happens while the finger is down
  input.InjectFingerUp(1, kCentre);
  Frames(5);
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(b.isPressed());

  // A tap quicker than a frame still counts, once.
  input.InjectFingerDown(1, kCentre);
  input.InjectFingerUp(1, kCentre);
  Frames(4);
  EXPECT_EQ(presses, 2);
  // So does the mouse.
  input.InjectMouseButton(true, kCentre);
  Frames();
  input.InjectMouseButton(false, kCentre);
  Frames();
  EXPECT_EQ(presses, 3);
}

TEST_F(UiInputTest, ANonInteractableButtonPressesNothingAndShieldsWhatIsBeneath) {
  int below = 0, above = 0;
  MakeButton("below", {0, 0}, &below);
  Canvas& top = WidgetFactory::MakeCanvas("Dialog", 5);
  Button& cover = MakeButton("cover", {0, 0}, &above, &top.gameObject());
  cover.interactable = false;
  Frames();
  Tap(kCentre);
  EXPECT_EQ(above, 0);
  EXPECT_EQ(below, 0);
  EXPECT_FALSE(cover.isPressed());

  cover.interactable = true;
  Tap(kCentre);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
}

TEST_F(UiInputTest, OnlyALiftOverTheControlItWentDownOnPressesIt) {
  int presses = 0, other = 0;
  MakeButton("Juga", {0, 0}, &presses);
  MakeButton("Surt", {0, -300}, &other);
  Frames();
  const Vector2 away{100, 100}, onOther{960, 840};

  // Slid off before lifting: nothing.
  input.InjectFingerDown(1, kCentre);
  Frames();
  input.InjectFingerMove(1, away);
  Frames();
  input.InjectFingerUp(1, away);
  Frames();
  EXPECT_EQ(presses, 0);

  // Slid onto another button: neither.
  input.InjectFingerDown(1, kCentre);
  Frames();
  input.InjectFingerMove(1, onOther);
  Frames();
  input.InjectFingerUp(1, onOther);
  Frames();
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(other, 0);

  // Came down beside it and slid on: nothing either.
  input.InjectFingerDown(1, away);
  Frames();
  input.InjectFingerMove(1, kCentre);
  Frames();
  input.InjectFingerUp(1, kCentre);
  Frames();
  EXPECT_EQ(presses, 0);

  // Slid off and back before lifting: a press.
  input.InjectFingerDown(1, kCentre);
  Frames();
  input.InjectFingerMove(1, away);
  Frames();
  input.InjectFingerMove(1, kCentre + Vector2{20, 0});
  Frames();
  input.InjectFingerUp(1, kCentre + Vector2{20, 0});
  Frames();
  EXPECT_EQ(presses, 1);

  // A cancelled touch (the window lost focus) presses nothing.
  input.InjectFingerDown(1, kCentre);
  Frames();
  input.CancelAll();
  Frames(2);
  EXPECT_EQ(presses, 1);
}

TEST_F(UiInputTest, EachFingerHasItsOwnButtonAndItsOwnOverWidgetAnswer) {
  int left = 0, right = 0;
  MakeButton("left", {-500, 0}, &left);
  MakeButton("right", {500, 0}, &right);
  Frames();
  const Vector2 onLeft{460, 540}, onRight{1460, 540}, onMap{960, 100};
  input.InjectFingerDown(1, onLeft);
  input.InjectFingerDown(2, onMap);
  Frames();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_TRUE(input.IsPointerOverWidget(input.GetTouch(0).fingerId));
  EXPECT_FALSE(input.IsPointerOverWidget(input.GetTouch(1).fingerId));

  // The second finger moves onto the right button and the first is lifted: only the left one.
  input.InjectFingerMove(2, onRight);
  input.InjectFingerUp(1, onLeft);
  Frames();
  EXPECT_TRUE(input.IsPointerOverWidget(input.GetTouch(1).fingerId));
  EXPECT_EQ(left, 1);
  input.InjectFingerUp(2, onRight);
  Frames();
  EXPECT_EQ(right, 0);  // it came down on the map

  // Two fingers tapping two buttons at once press both.
  input.InjectFingerDown(1, onLeft);
  input.InjectFingerDown(2, onRight);
  Frames();
  input.InjectFingerUp(1, onLeft);
  input.InjectFingerUp(2, onRight);
  Frames();
  EXPECT_EQ(left, 2);
  EXPECT_EQ(right, 1);
}

TEST_F(UiInputTest, AFailingControlIsLoggedAndTheOtherFingersAreStillServed) {
  int presses = 0;
  MakeButton("fine", {500, 0}, &presses);
  Image& img = WidgetFactory::MakePanel(canvas->gameObject(), "broken", {200, 200});
  img.rectTransform().SetAnchoredPosition({-500, 0});
  img.gameObject().AddComponent<Exploding>();
  Frames();
  LogCapture log;
  input.InjectFingerDown(1, {460, 540});
  input.InjectFingerDown(2, {1460, 540});
  Frames();
  input.InjectFingerUp(1, {460, 540});
  input.InjectFingerUp(2, {1460, 540});
  Frames();
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"broken control"});
  EXPECT_EQ(presses, 1);
}

class UiInputListTest : public UiInputTest {
 protected:
  // A 1200-wide list (screen x 360 to 1560) of three 600-wide cards, each a button.
  UiInputListTest() {
    list = &WidgetFactory::MakeScrollList(canvas->gameObject(), "modules", {1200, 300}, 0);
    list->inertia = false;
    list->content->SetSizeDelta({1800, 0});
    for (int i = 0; i < 3; ++i) {
      Button& card = WidgetFactory::MakeButton(list->content->gameObject(), "card", "card",
                                               [this, i] { pressed.push_back(i); }, Style::primary,
                                               {600, 300});
      cards.push_back(&card);
    }
    Frames();
  }
  ScrollRect* list = nullptr;
  std::vector<Button*> cards;
  std::vector<int> pressed;
};

TEST_F(UiInputListTest, AFingerThatTravelsDragsTheListAndPressesNothing) {
  const Vector2 start{1000, 540};
  input.InjectFingerDown(1, start);
  Frames();
  EXPECT_TRUE(cards[1]->isPressed());
  // Under the threshold: still a tap in the making.
  input.InjectFingerMove(1, start + Vector2{-6, 0});
  Frames();
  EXPECT_FALSE(list->dragging());
  for (int step = 1; step <= 10; ++step) {
    input.InjectFingerMove(1, start + Vector2{-30.f * step, 0});
    Frames();
  }
  EXPECT_TRUE(list->dragging());
  EXPECT_FALSE(cards[1]->isPressed());  // let go as the drag began
  // The content has followed the finger the whole way, threshold included.
  EXPECT_NEAR(list->content->ScreenRect().x, 360 - 300, 1e-3);
  input.InjectFingerUp(1, start + Vector2{-300, 0});
  Frames();
  EXPECT_FALSE(list->dragging());
  EXPECT_TRUE(pressed.empty());
  EXPECT_NEAR(list->horizontalNormalizedPosition(), 0.5f, 1e-4);

  // A tap on a card of the moved list presses that card, even with a small wobble.
  input.InjectFingerDown(1, {1500, 540});
  Frames();
  input.InjectFingerMove(1, {1504, 543});
  Frames();
  input.InjectFingerUp(1, {1504, 543});
  Frames();
  EXPECT_EQ(pressed, std::vector<int>{2});
  EXPECT_NEAR(list->horizontalNormalizedPosition(), 0.5f, 1e-4);  // the wobble moved nothing
}

TEST_F(UiInputListTest, TheWheelScrollsTheListUnderThePointer) {
  input.InjectMouseMove({1000, 540});
  input.InjectWheel(-3);
  Frames();
  EXPECT_NEAR(list->content->ScreenRect().x, 360 - 3 * list->scrollSensitivity, 1e-3);
  input.InjectMouseMove({1000, 100});  // beside the list
  input.InjectWheel(-3);
  Frames();
  EXPECT_NEAR(list->content->ScreenRect().x, 360 - 3 * list->scrollSensitivity, 1e-3);
}

}  // namespace
}  // namespace camins::test
