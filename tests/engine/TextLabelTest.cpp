// Text labels: the rendered size grows with the text and wraps at the rectangle's width, with the
// null back end's metrics (half an em per code point, lines 1.2 em apart).
#include <gtest/gtest.h>

#include "engine/DrawingFixture.h"
#include "engine/text/TextJitter.h"
#include "engine/ui/WidgetFactory.h"

namespace camins::test {
namespace {

class TextLabel : public DrawingTest {
 protected:
  Text& Label(float width) {
    Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
    Text& t = WidgetFactory::MakeText(canvas.gameObject(), "label", "", 40);
    t.rectTransform().SetAnchor({0.5f, 0.5f}).SetSizeDelta({width, 300});
    return t;
  }
};

TEST_F(TextLabel, RenderedSizeGrowsWithTheTextAndWrapsAtTheWidth) {
  Text& t = Label(100);
  struct Case {
    const char* text;
    Vector2 size;
  } cases[] = {
      {"", {0, 0}},
      {"ab", {40, 48}},
      {"abcd", {80, 48}},
      {"Anglès", {100, 96}},  // six code points, 120 wide: the word is cut
      {"aaaa bbbb cccc", {80, 144}},
      {"a\nbb", {40, 96}},
      {"aaaaaaaaaa", {100, 96}},
  };
  for (const Case& c : cases) {
    t.text = c.text;
    EXPECT_NEAR(t.renderedWidth(), c.size.x, 1e-3) << c.text;
    EXPECT_NEAR(t.renderedHeight(), c.size.y, 1e-3) << c.text;
  }
  t.text = "aaaa bbbb cccc";
  ASSERT_EQ(t.Layout().lines.size(), 3u);
  EXPECT_EQ(t.Layout().lines[1].text, "bbbb");

  // Wider rectangle, bigger font: the same text on fewer, wider lines.
  t.rectTransform().SetSizeDelta({400, 300});
  EXPECT_NEAR(t.renderedWidth(), 280, 1e-3);
  t.fontSize = 80;
  t.ForceMeshUpdate();
  EXPECT_NEAR(t.renderedWidth(), 360, 1e-3);
  EXPECT_NEAR(t.renderedHeight(), 2 * 96, 1e-3);
  t.wrap = false;
  EXPECT_NEAR(t.renderedWidth(), 560, 1e-3);
  EXPECT_NEAR(t.preferredWidth(), 560, 1e-3);
}

TEST_F(TextLabel, AlignmentPlacesTheLinesAndJitterMovesGlyphsApart) {
  Text& t = Label(400);
  t.text = "ab";
  t.alignment = TextAnchor::MiddleLeft;
  Frames(1);
  ASSERT_EQ(renderer.calls().size(), 1u);
  // 400 units at the centre of a 1920 × 1080 screen: the left edge at x 760, the line centred.
  auto& v = renderer.calls()[0].vertices;
  EXPECT_NEAR(v[0].position.x, 760, 0.5);
  EXPECT_NEAR(v[1].position.x, 800, 0.5);
  EXPECT_NEAR((v[0].position.y + v[3].position.y) / 2, 540, 0.5);

  t.alignment = TextAnchor::UpperRight;
  Frames(1);
  EXPECT_NEAR(renderer.calls()[0].vertices[1].position.x, 1160, 0.5);
  EXPECT_NEAR(renderer.calls()[0].vertices[0].position.y, 540 - 150, 0.5);

  // Shaking: one quad per glyph, off their still places by at most the strength.
  t.alignment = TextAnchor::MiddleCenter;
  t.gameObject().AddComponent<TextJitter>().strength = 5;
  Frames(2);
  ASSERT_EQ(renderer.calls().size(), 2u);
  for (int g = 0; g < 2; ++g) {
    float still = 960 - 20 + 20.f * float(g);
    float x = renderer.calls()[std::size_t(g)].vertices[0].position.x;
    EXPECT_LE(std::fabs(x - still), 5.01f) << g;
  }
}

}  // namespace
}  // namespace camins::test
