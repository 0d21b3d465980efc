// Subject colouring: which entry paints, what each tag takes, what stays, and the shipped table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/DrawingFixture.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/files/Files.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Style.h"
#include "presentation/Recolor.h"

namespace camins {
namespace {

// Checks subject colouring in two ways: against a hand-made table whose numbers show which entry
// and which colour landed, and against the shipped table, measured for legibility. MakeRecolor
// builds the first kind, and SetSubject then paints the tagged objects that stand in the scene at
// that moment, so each test creates its objects before calling it. The shipped-table tests load
// their own Recolor and judge its colours with Luminance, Contrast and Hue. Those three helpers
// are themselves tested on known colours.
Recolor& MakeRecolor() {
  auto& r = GameObject::Create("GameMaster").AddComponent<Recolor>();
  for (int i = 0; i < 5; ++i) {
    // Entry i carries i/10 in a single channel per colour: red, then green with alpha 0.8, then
    // blue. Entry 2 reads 0.2 and entry 4 reads 0.4, so a wrong entry or a swapped colour fails
    // the comparison.
    float f = i / 10.f;
    r.subjects.push_back({{f, 0, 0, 1}, {0, f, 0, 0.8f}, {0, 0, f, 1}});
  }
  return r;
}

class RecolorTest : public test::DrawingTest {};

TEST_F(RecolorTest, EachTagTakesItsColourAndBackdropsKeepTheirAlpha) {
  Recolor& r = MakeRecolor();
  GameObject& panel = GameObject::Create("Panel");
  GameObject& dark = GameObject::Create("Header", &panel);
  dark.SetTag("darkColor");
  dark.AddComponent<Image>().color = {1, 1, 1, 0.3f};
  GameObject& screen = GameObject::Create("Back", &panel);
  screen.SetTag("ScreenColor");
  screen.AddComponent<Image>();
  GameObject& label = GameObject::Create("Title", &panel);
  label.SetTag("letterColor");
  label.AddComponent<Text>();

  r.SetSubject(2);
  // The image takes the green of entry 2 but keeps its own alpha of 0.3, where the table has 0.8;
  // text, two lines below, takes the table's alpha as well.
  EXPECT_EQ(dark.GetComponent<Image>()->color, Color(0, 0.2f, 0, 0.3f));
  EXPECT_EQ(screen.GetComponent<Image>()->color, Color(0, 0, 0.2f, 1));
  EXPECT_EQ(label.GetComponent<Text>()->color, Color(0, 0.2f, 0, 0.8f)) << "the dark colour whole";

  // While this is 4, SetSubject(2) paints entry 4, so the blue becomes 0.4 instead of 0.2.
  r.debugTestColor = 4;
  r.SetSubject(2);
  EXPECT_EQ(screen.GetComponent<Image>()->color, Color(0, 0, 0.4f, 1)) << "the override wins";
}

TEST_F(RecolorTest, HiddenPanelsKeepTheirColours) {
  Recolor& r = MakeRecolor();
  GameObject& results = GameObject::Create("Results");
  GameObject& back = GameObject::Create("Back", &results);
  back.SetTag("ScreenColor");
  back.AddComponent<Image>().color = Color::White();
  // Switching off the parent is enough to hide the tagged child from SetSubject. Switching it on
  // again does not catch up, so a panel that needs the colours must be active when the subject is
  // set.
  results.SetActive(false);
  r.SetSubject(3);
  results.SetActive(true);
  EXPECT_EQ(back.GetComponent<Image>()->color, Color::White());
}

TEST_F(RecolorTest, TheColourIndexChangesNothing) {
  Recolor& r = MakeRecolor();
  // Entry 3 is used because entry 0 has zero in its colour channels and would tell less.
  EXPECT_EQ(r.GetColor(3, 0), r.GetColor(3, 1));
  EXPECT_EQ(r.GetColor(3, 0), r.subjects[3].letterColor);
  EXPECT_EQ(r.GetLeterColor(3), r.subjects[3].letterColor);
}

// Weighted sum of the linearised channels. The weights add up to 1, so black gives 0 and white
// gives 1. Alpha is ignored: a translucent colour is measured as if it were opaque.
double Luminance(Color c) {
  auto lin = [](float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The lighter colour goes on top whatever the argument order, so the result is at least 1. White
// on black gives (1 + 0.05) / (0 + 0.05) = 21, the largest ratio.
double Contrast(Color a, Color b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Hue in degrees, 0 to 360.
double Hue(Color c) {
  double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  // A grey has no hue, and its zero spread would be a division by zero below; it reports 0, the
  // same as pure red.
  if (hi - lo < 1e-6) return 0;
  // Comparing hi with a channel exactly is sound, since hi is a copy of one of them. The red
  // branch can go negative: (1, 0, 0.5) gives -0.5, which is -30 degrees, and the return line
  // turns that into 330.
  double h = hi == c.r   ? std::fmod((c.g - c.b) / (hi - lo), 6.0)
             : hi == c.g ? (c.b - c.r) / (hi - lo) + 2
                         : (c.r - c.g) / (hi - lo) + 4;
  return std::fmod(h * 60 + 360, 360);
}

TEST_F(RecolorTest, ContrastIsMeasuredAsWcagDoes) {
  EXPECT_NEAR(Contrast(Color::White(), Color::Black()), 21, 1e-6);
  // This grey lies just under the 4.5 limit, so a slightly wrong formula would show here first.
  EXPECT_NEAR(Contrast(Color::Hex(0x777777), Color::White()), 4.48, 0.01);
  EXPECT_NEAR(Hue(Color::Hex(0x00FF00)), 120, 1e-6);
}

// Every text drawn in or on a subject's colours meets AA (4.5:1), and the darker shades that
// carry text keep the hue each subject is known by.
TEST_F(RecolorTest, EveryTextOnOrInASubjectColourMeetsAAInItsOwnHue) {
  Recolor& table = GameObject::Create("GameMaster").AddComponent<Recolor>();
  ASSERT_TRUE(table.LoadShippedTable());
  // The hue each subject is known by on the cards, the board and the markers.
  const double hues[] = {208, 1, 123, 288, 34};  // Mates, Llengua, Medi, Anglès, Castellà
  // An assertion that stops the test, because the loop below indexes five entries without looking
  // at the size.
  ASSERT_EQ(table.subjects.size(), 5u);
  const Color white = Color::White();
  for (std::size_t s = 0; s < 5; ++s) {
    SCOPED_TRACE("subject " + std::to_string(s));
    const Colors& c = table.subjects[s];
    struct Pair {
      const char* where;
      Color text, behind;
    };
    // Contrast is symmetric, so the first two pairs give the same number, as do the next two. They
    // stay separate so that a failure names the place on screen.
    const Pair pairs[] = {
        {"the bubble's play button: white on the subject colour", white, c.letterColor},
        {"the score board: the subject's name on its white row", c.letterColor, white},
        {"the quiz header: the subject in white on the dark shade", white, c.darkColor},
        {"the quiz's own labels in the dark shade on white panels", c.darkColor, white},
        {"dark text over the quiz's subject-tinted screen", c.darkColor, c.screenColor},
    };
    for (const Pair& p : pairs) {
      SCOPED_TRACE(p.where);
      EXPECT_GE(Contrast(p.text, p.behind), 4.5);
    }
    // Hue is a circle: a measured 359 against a known 1 differs by 358, and 360 - 358 = 2 is the
    // real distance, within the 4 allowed.
    double drift = std::fabs(Hue(c.letterColor) - hues[s]);
    EXPECT_LE(std::min(drift, 360 - drift), 4) << "the subject keeps its hue";
  }
}

// The palette's white labels: small ones (progress mark, judged answers) need 4.5:1; the buttons'
// labels are large bold text, for which AA asks 3:1.
TEST_F(RecolorTest, WhiteLabelsOnThePaletteMeetAA) {
  const struct {
    const char* name;
    Color behind;
    double needed;
  } pairs[] = {
      {"accentStrong", Style::accentStrong, 4.5},
      {"correct", Style::correct, 4.5},
      {"wrong", Style::wrong, 4.5},
      {"primary", Style::primary, 3},
      {"secondary", Style::secondary, 4.5},
      {"danger", Style::danger, 3},
  };
  for (const auto& p : pairs) EXPECT_GE(Contrast(Style::onPrimary, p.behind), p.needed) << p.name;
}

TEST_F(RecolorTest, TheShippedTableIsReadableAndTellsTheSubjectsApart) {
  Recolor& r = GameObject::Create("GameMaster").AddComponent<Recolor>();
  ASSERT_TRUE(r.LoadShippedTable());
  ASSERT_EQ(r.subjects.size(), 5u);
  // An entry number here would win over every subject asked for.
  EXPECT_EQ(r.debugTestColor, -1);
  for (std::size_t i = 0; i < r.subjects.size(); ++i) {
    const Colors& c = r.subjects[i];
    EXPECT_GE(Contrast(c.darkColor, c.screenColor), 4.5) << "subject " << i;
    // Starting at i + 1 compares each pair once, ten pairs for five subjects, and never a subject
    // with itself.
    for (std::size_t j = i + 1; j < r.subjects.size(); ++j) {
      Color a = c.letterColor, b = r.subjects[j].letterColor;
      // Sum of the channel differences, from 0 for equal colours to 3 for black against white;
      // alpha does not count.
      float d = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
      EXPECT_GT(d, 0.4f) << "subjects " << i << " and " << j << " look alike";
    }
  }
}

TEST_F(RecolorTest, ABrokenTableIsLoggedAndKeepsTheOldOne) {
  Recolor& r = MakeRecolor();
  LogCapture log;
  // A colour name where a colour value belongs makes the load return false with a single error,
  // and the five entries made by hand are still there.
  EXPECT_FALSE(r.LoadTable("{\"subjects\": [{\"letterColor\": \"red\"}]}"));
  EXPECT_EQ(r.subjects.size(), 5u);
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace camins
