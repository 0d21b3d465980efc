// Images, buttons, switches and the test whether a finger is over a widget.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/DrawingFixture.h"
#include "engine/base/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/WidgetFactory.h"

namespace camins::test {
namespace {

class Widgets : public DrawingTest {
 protected:
  Sprite Picture(int w, int h) {
    return Sprite::Whole(
        renderer.CreateTexture(w, h, std::vector<std::uint8_t>(std::size_t(w * h * 4))));
  }
};

TEST_F(Widgets, AKeepAspectPictureFitsItsRectangleUndistorted) {
  Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
  Image& img = WidgetFactory::MakeImage(canvas.gameObject(), "background", Picture(800, 200),
                                        {400, 200}, true);
  ExpectRectNear(img.DrawRect(), {-200, -50, 400, 100});  // wider: fills the width
  img.sprite = Picture(100, 400);
  ExpectRectNear(img.DrawRect(), {-25, -100, 50, 200});  // taller: fills the height
  img.rectTransform().SetPivot({0, 0});
  ExpectRectNear(img.DrawRect(), {0, 0, 50, 200});  // placed by the pivot
  img.preserveAspect = false;
  ExpectRectNear(img.DrawRect(), {0, 0, 400, 200});

  // What is drawn is that rectangle on the screen (1 pixel a unit, y down).
  img.preserveAspect = true;
  img.sprite = Picture(800, 200);
  img.rectTransform().SetPivot({0.5f, 0.5f});
  Frames(1);
  ASSERT_EQ(renderer.calls().size(), 1u);
  const auto& v = renderer.calls()[0].vertices;
  EXPECT_NEAR(v[0].position.x, 760, 1e-3);
  EXPECT_NEAR(v[0].position.y, 490, 1e-3);
  EXPECT_NEAR(v[2].position.x, 1160, 1e-3);
  EXPECT_NEAR(v[2].position.y, 590, 1e-3);
}

TEST_F(Widgets, OnlyShownTouchTargetsAreUnderAFinger) {
  Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
  // A full-screen clear panel that holds the controls lets taps through to the map.
  Image& holder = WidgetFactory::MakePanel(canvas.gameObject(), "holder", {0, 0}, Color::Clear());
  holder.rectTransform().Stretch();
  holder.raycastTarget = false;
  Button& button = WidgetFactory::MakeButton(holder.gameObject(), "play", "Juga");
  button.rectTransform().SetAnchoredPosition({0, 0});
  Frames(1);
  const Vector2 onButton{960, 540}, offButton{100, 100};

  EXPECT_FALSE(UiRaycaster::IsPointerOverWidget(offButton));
  ASSERT_TRUE(UiRaycaster::IsPointerOverWidget(onButton));
  EXPECT_EQ(UiRaycaster::SelectableAt(onButton), &button);  // through its label, a child
  EXPECT_EQ(UiRaycaster::RaycastAll(onButton).size(), 2u);  // label over the button's image

  holder.raycastTarget = true;
  EXPECT_TRUE(UiRaycaster::IsPointerOverWidget(offButton));
  holder.raycastTarget = false;

  button.gameObject().SetActive(false);
  EXPECT_FALSE(UiRaycaster::IsPointerOverWidget(onButton));
  button.gameObject().SetActive(true);

  // A higher overlay is hit first.
  Canvas& top = WidgetFactory::MakeCanvas("Dialog", 5);
  Image& shade = WidgetFactory::MakePanel(top.gameObject(), "shade", {0, 0}, Style::shade);
  shade.rectTransform().Stretch();
  EXPECT_EQ(UiRaycaster::Raycast(onButton), &shade);
  EXPECT_EQ(UiRaycaster::SelectableAt(onButton), nullptr);
  shade.SetEnabled(false);
  EXPECT_EQ(UiRaycaster::SelectableAt(onButton), &button);
}

TEST_F(Widgets, AWorldOverlayIsTouchedWhereTheCameraShowsIt) {
  Camera& cam = Camera::CreateMain();
  GameObject& hero = GameObject::Create("Player");
  hero.transform().SetPosition({2, 1, 0});
  Canvas& bubble = WidgetFactory::MakeWorldCanvas("Bubble", &hero, {300, 150}, 0.01f, &cam);
  Button& play = WidgetFactory::MakeButton(bubble.gameObject(), "play", "Prova", {}, Style::accent,
                                           {200, 100});
  Frames(1);
  Vector3 at = cam.WorldToScreenPoint({2, 1, 0});
  EXPECT_EQ(UiRaycaster::SelectableAt({at.x, at.y}), &play);
  Vector2 centre = play.rectTransform().ScreenCenter();
  EXPECT_NEAR(centre.x, at.x, 1e-2);
  EXPECT_NEAR(centre.y, at.y, 1e-2);
  // One world unit to the side (100 layout units) is past the button's edge.
  Vector3 beside = cam.WorldToScreenPoint({3.05f, 1, 0});
  EXPECT_FALSE(UiRaycaster::IsPointerOverWidget({beside.x, beside.y}));
  // Hidden with the character, it takes no touch.
  hero.SetActive(false);
  EXPECT_FALSE(UiRaycaster::IsPointerOverWidget({at.x, at.y}));
}

TEST_F(Widgets, AScrollListClipsAndClampsItsItems) {
  Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
  ScrollRect& list = WidgetFactory::MakeScrollList(canvas.gameObject(), "modules", {1200, 300}, 0);
  RectTransform& content = *list.content;
  content.SetSizeDelta({3 * 600.f, 0});
  std::vector<Image*> cards;
  for (int i = 0; i < 3; ++i)
    cards.push_back(&WidgetFactory::MakePanel(content.gameObject(), "card", {600, 300}));
  Frames(1);
  // The list spans x 360 to 1560; the third card starts at its right edge.
  Vector2 third{1600, 540};
  EXPECT_FALSE(UiRaycaster::IsPointerOverWidget(third));
  EXPECT_EQ(UiRaycaster::ScrollRectAt({400, 540}), &list);

  list.OnBeginDrag();
  list.OnDrag({-300, 0});
  EXPECT_NEAR(list.horizontalNormalizedPosition(), 0.5f, 1e-4);
  list.OnDrag({-1000, 0});  // past the end: stops there
  EXPECT_NEAR(list.horizontalNormalizedPosition(), 1, 1e-4);
  EXPECT_NEAR(cards[2]->rectTransform().ScreenRect().xMax(), 1560, 1e-3);
  list.OnDrag({5000, 0});  // past the start
  EXPECT_NEAR(content.ScreenRect().x, 360, 1e-3);
  list.OnEndDrag();
  list.SetHorizontalNormalizedPosition(1);
  Frames(1);
  EXPECT_EQ(UiRaycaster::Raycast({1500, 540}), cards[2]);
  // Drawing is clipped to the window of the list.
  bool clipped = false;
  for (const auto& call : renderer.calls())
    if (call.clipped && call.clip == Rect(360, 390, 1200, 300)) clipped = true;
  EXPECT_TRUE(clipped);
}

TEST_F(Widgets, ButtonRunsItsHandlersOnlyWhenInteractable) {
  Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
  int presses = 0;
  Button& b = WidgetFactory::MakeButton(canvas.gameObject(), "play", "Juga", [&] { ++presses; });
  b.onClick.AddListener([] { throw std::runtime_error("broken handler"); });
  b.onClick.AddListener([&] { ++presses; });
  LogCapture log;
  b.Press();
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"broken handler"});

  b.interactable = false;
  b.Press();
  EXPECT_EQ(presses, 2);
  b.interactable = true;
  b.gameObject().SetActive(false);
  b.Press();
  EXPECT_EQ(presses, 2);
  b.gameObject().SetActive(true);

  // Handlers can be all removed and replaced (the confirm button of a reset).
  b.onClick.RemoveAllListeners();
  b.onClick.AddListener([&] { presses += 10; });
  b.Press();
  EXPECT_EQ(presses, 12);
}

TEST_F(Widgets, TheTargetGraphicIsTintedWhilePressedAndWhenNotInteractable) {
  Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
  Button& b = WidgetFactory::MakeButton(canvas.gameObject(), "play", "Juga");
  Graphic& g = *b.targetGraphic;
  Frames(1);
  EXPECT_EQ(g.tint(), b.colors.normalColor);
  b.OnPointerDown();
  Frames(10);
  EXPECT_EQ(g.tint(), b.colors.pressedColor);
  b.OnPointerUp();
  b.interactable = false;
  Frames(10);
  EXPECT_EQ(g.tint(), b.colors.disabledColor);
  Color drawn = g.drawnColor();
  EXPECT_NEAR(drawn.a, Style::primary.a * 0.5f, 1e-4);
  b.OnPointerDown();  // a control that is not interactable does not go down
  EXPECT_FALSE(b.isPressed());
}

TEST_F(Widgets, ASwitchTurnsOverOnAPressAndTellsItsHandlers) {
  Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
  Toggle& sound = WidgetFactory::MakeToggle(canvas.gameObject(), "sound", "So", true);
  std::vector<bool> heard;
  sound.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  sound.Press();
  EXPECT_FALSE(sound.isOn());
  EXPECT_EQ(sound.graphic->tint().a, 0);
  sound.SetIsOnWithoutNotify(true);
  sound.SetIsOn(true);  // no change, no call
  sound.Press();
  EXPECT_EQ(heard, (std::vector<bool>{false, false}));
  sound.SetIsOn(true);
  EXPECT_EQ(sound.graphic->tint().a, 1);
  EXPECT_EQ(heard.back(), true);
}

}  // namespace
}  // namespace camins::test
