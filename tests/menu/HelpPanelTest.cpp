// The help bubble: sized from its text's rendered size and its margin, moved to where it is
// opened, and its return control running what the opener asked for.
#include <gtest/gtest.h>

#include "engine/DrawingFixture.h"
#include "engine/ui/WidgetFactory.h"
#include "menu/HelpPanel.h"

namespace camins {
namespace {

// Builds a small help panel by hand, wires its parts to the component and checks what Open does to
// them. Each test gets a fresh panel that starts hidden; Open shows it, sizes the bubble, moves
// the pivot and adds a callback, and the tests read the results from the widgets.
class HelpPanelTest : public test::DrawingTest {
 protected:
  HelpPanelTest() {
    Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
    GameObject& root = WidgetFactory::MakeRect(canvas.gameObject(), "Help").gameObject();
    help = &root.AddComponent<HelpPanel>();
    RectTransform& pivot = WidgetFactory::MakeRect(root, "Pivot", {0, 0});
    RectTransform& body =
        WidgetFactory::MakePanel(pivot.gameObject(), "Bafarada", {10, 10}).rectTransform();
    Text& text = WidgetFactory::MakeText(body.gameObject(), "Text", "");
    text.rectTransform().SetAnchor({0.5f, 0.5f}).SetSizeDelta({4000, 400});
    // Without wrapping, a longer text stays on one line, so doubling the word doubles the width
    // and leaves the height alone.
    text.wrap = false;
    Button& back = WidgetFactory::MakeButton(body.gameObject(), "Return", "D'acord");
    help->buttonReturn = back.WeakAs<Button>();
    help->text = text.WeakAs<Text>();
    help->pivot = pivot.WeakAs<RectTransform>();
    help->bafarada = body.WeakAs<RectTransform>();
    // The two margins differ, so a mix-up of width and height would show.
    help->margin = {80, 150};
    root.SetActive(false);
  }
  Vector2 BubbleSize() { return help->bafarada->size(); }

  HelpPanel* help;
};

TEST_F(HelpPanelTest, TheBubbleIsHalfTheTextsRenderedSizePlusTheMargin) {
  // An empty text renders with no size, which leaves the margin alone: 80 by 150 instead of the 10
  // by 10 the body was made with.
  help->Open({0, 0, 0}, "", {});
  EXPECT_TRUE(help->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(BubbleSize().x, 80);
  EXPECT_FLOAT_EQ(BubbleSize().y, 150);

  help->Open({0, 0, 0}, "Esborra", {});
  Vector2 rendered = help->text->renderedSize();
  // With a width of zero the doubling check further down would pass without proving anything.
  ASSERT_GT(rendered.x, 0);
  EXPECT_FLOAT_EQ(BubbleSize().x, rendered.x * 0.5f + 80);
  EXPECT_FLOAT_EQ(BubbleSize().y, rendered.y * 0.5f + 150);

  // Twice as wide a text: the bubble grows by half the extra rendered width, same height.
  float width = BubbleSize().x;
  // With a rendered width of 200, say, the bubble goes from 100 + 80 to 200 + 80, so it grows by
  // 100.
  help->Open({0, 0, 0}, "EsborraEsborra", {});
  EXPECT_FLOAT_EQ(help->text->renderedWidth(), 2 * rendered.x);
  EXPECT_FLOAT_EQ(BubbleSize().x, width + rendered.x * 0.5f);
  EXPECT_FLOAT_EQ(BubbleSize().y, rendered.y * 0.5f + 150);
}

TEST_F(HelpPanelTest, OpeningMovesThePivotAndAddsTheCallbackToTheReturnControl) {
  int returns = 0;
  help->Open({300, 200, 0}, "Ajuda", [&] { ++returns; });
  EXPECT_FLOAT_EQ(help->pivot->transform().position().x, 300);
  EXPECT_FLOAT_EQ(help->pivot->transform().position().y, 200);
  Frames(1);
  EXPECT_FLOAT_EQ(help->pivot->transform().position().x, 300) << "the layout keeps it there";

  // Opened again with no press in between, so both callbacks are waiting: one press gives 1 + 10,
  // where replacing the first would give 10.
  help->Open({900, 640, 0}, "Ajuda", [&] { returns += 10; });
  EXPECT_FLOAT_EQ(help->pivot->transform().position().x, 900);
  EXPECT_FLOAT_EQ(help->pivot->transform().position().y, 640);
  help->buttonReturn->Press();
  EXPECT_EQ(returns, 11) << "each opening adds its callback";
}

}  // namespace
}  // namespace camins
