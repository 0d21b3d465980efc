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
#include "presentation/Recolor.h"

namespace camins {
namespace {

Recolor& MakeRecolor() {
  auto& r = GameObject::Create("GameMaster").AddComponent<Recolor>();
  for (int i = 0; i < 5; ++i) {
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
  EXPECT_EQ(dark.GetComponent<Image>()->color, Color(0, 0.2f, 0, 0.3f));
  EXPECT_EQ(screen.GetComponent<Image>()->color, Color(0, 0, 0.2f, 1));
  EXPECT_EQ(label.GetComponent<Text>()->color, Color(0, 0.2f, 0, 0.8f)) << "the dark colour whole";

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
  results.SetActive(false);
  r.SetSubject(3);
  results.SetActive(true);
  EXPECT_EQ(back.GetComponent<Image>()->color, Color::White());
}

TEST_F(RecolorTest, TheColourIndexChangesNothing) {
  Recolor& r = MakeRecolor();
  EXPECT_EQ(r.GetColor(3, 0), r.GetColor(3, 1));
  EXPECT_EQ(r.GetColor(3, 0), r.subjects[3].letterColor);
  EXPECT_EQ(r.GetLeterColor(3), r.subjects[3].letterColor);
}

double Luminance(Color c) {
  auto lin = [](float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double Contrast(Color a, Color b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(RecolorTest, TheShippedTableIsReadableAndTellsTheSubjectsApart) {
  Recolor& r = GameObject::Create("GameMaster").AddComponent<Recolor>();
  ASSERT_TRUE(r.LoadShippedTable());
  ASSERT_EQ(r.subjects.size(), 5u);
  EXPECT_EQ(r.debugTestColor, -1);
  for (std::size_t i = 0; i < r.subjects.size(); ++i) {
    const Colors& c = r.subjects[i];
    EXPECT_GE(Contrast(c.darkColor, c.screenColor), 4.5) << "subject " << i;
    for (std::size_t j = i + 1; j < r.subjects.size(); ++j) {
      Color a = c.letterColor, b = r.subjects[j].letterColor;
      float d = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
      EXPECT_GT(d, 0.4f) << "subjects " << i << " and " << j << " look alike";
    }
  }
}

TEST_F(RecolorTest, ABrokenTableIsLoggedAndKeepsTheOldOne) {
  Recolor& r = MakeRecolor();
  LogCapture log;
  EXPECT_FALSE(r.LoadTable("{\"subjects\": [{\"letterColor\": \"red\"}]}"));
  EXPECT_EQ(r.subjects.size(), 5u);
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace camins
