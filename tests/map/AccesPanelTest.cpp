// The traveller's bubble: its label for every kind of subject name, the subject's colour, and a
// play button that works once per offer.
#include <gtest/gtest.h>

#include <algorithm>

#include "MapSceneRig.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "map/BubblePlacement.h"

namespace camins::test {
namespace {

TEST(AccesPanelLabel, ElidesBeforeTheTenCapitalVowelsOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"Anglès", "Prova \nd'Anglès"},
      {"Mates", "Prova \nde Mates"},
      {"Llengua", "Prova \nde Llengua"},
      {"Medi", "Prova \nde Medi"},
      {"Castellà", "Prova \nde Castellà"},
      {"Àlgebra", "Prova \nd'Àlgebra"},
      {"Ésser", "Prova \nd'Ésser"},
      {"Òptica", "Prova \nd'Òptica"},
      {"Ús", "Prova \nd'Ús"},
      {"Ítaca", "Prova \nd'Ítaca"},
      {"Informàtica", "Prova \nde Informàtica"},  // an unaccented capital I is not in the list
      {"Univers", "Prova \nde Univers"},
      {"anglès", "Prova \nde anglès"},
      {"", "Prova \nde "},
  };
  for (auto [name, label] : cases) EXPECT_EQ(AccesPanel::Label(name), label) << name;
}

class AccesPanelTest : public MapSceneRig {};

TEST_F(AccesPanelTest, OffersThePointsQuizInItsSubjectColourAndPlaysItOnce) {
  content = ContentPacker::Pack(MakeContent({3, 0}));  // point 0 is an English quiz
  Open();
  AccesPanel& panel = *FindObjectOfType<AccesPanel>();
  EXPECT_EQ(panel.currentPoint.Get(), &Marker(0));
  EXPECT_EQ(panel.text->text, "Prova \nd'Anglès");
  const Color english = master->recolor->GetColor(int(Subject::Angles), 0);
  EXPECT_EQ(panel.accesButton->gameObject().GetComponent<Image>()->color, english);
  EXPECT_EQ(panel.accesButton->targetGraphic->color, english);
  // The bubble belongs to the traveller's object, so its messages reach it.
  EXPECT_TRUE(panel.gameObject().IsChildOf(traveller->gameObject()));

  int loads = 0;
  engine.scenes().Register("Quiz", [&loads](Scene&) { ++loads; });
  const Vector2 button = OnScreen("AccesButton");
  Tap(button);
  EXPECT_FALSE(panel.accesButton->interactable);
  EXPECT_FALSE(panel.bafarada->gameObject().activeSelf());
  Tap(button);
  Frames(3);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(controller->mapPanel->activeSelf());  // the quiz shows over the map
}

TEST(BubblePlacement, TakesTheNearestClearShiftElseTheLeastCovered) {
  const Rect button{0, 0, 10, 6};  // 100 layout units wide at 0.1 world units each
  EXPECT_EQ(BubblePlacement::ShiftClearOf(button, 0.1f, {}), 0);
  EXPECT_EQ(BubblePlacement::ShiftClearOf(button, 0.1f, {{12, 0, 2, 2}}), 0) << "beside it";
  EXPECT_EQ(BubblePlacement::ShiftClearOf(button, 0.1f, {{9, 1, 2, 2}}), -90) << "under its right";
  EXPECT_EQ(BubblePlacement::ShiftClearOf(button, 0.1f, {{-1, 1, 2, 2}}), 90) << "under its left";
  // Markers on both sides of every shift: the least covered.
  std::vector<Rect> crowd;
  for (float x = -30; x <= 40; x += 4) crowd.push_back({x, 0, 2, 6});
  crowd.push_back({-18, 0, 30, 6});
  const float shift = BubblePlacement::ShiftClearOf(button, 0.1f, crowd);
  EXPECT_NE(std::find(BubblePlacement::Shifts().begin(), BubblePlacement::Shifts().end(), shift),
            BubblePlacement::Shifts().end());
}

class BubbleOnEveryPoint : public MapSceneRig, public ::testing::WithParamInterface<const char*> {};

// Wherever the traveller stands, its bubble hides no other marker: each stays visible and takes
// its own taps.
TEST_P(BubbleOnEveryPoint, CoversNoOtherMarker) {
  const int module = std::string(GetParam()) == "MapCicleInicial" ? 0
                     : std::string(GetParam()) == "MapCicleMitja" ? 1
                                                                  : 2;
  Open(GetParam(), module);
  AccesPanel& access = *FindObjectOfType<AccesPanel>();
  GameObject* panel = access.bafarada->gameObject().Find("Panel");
  ASSERT_NE(panel, nullptr);
  auto worldRect = [](GameObject& o) {
    const auto c = RectTransform::Of(o).GetWorldCorners();
    return Rect::MinMax({std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y)},
                        {std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)});
  };
  for (int id = 0; id < 22; ++id) {
    SCOPED_TRACE("point " + std::to_string(id));
    traveller->SetPosition(Marker(id), false);
    access.SetAccesButton(&Marker(id));
    const Rect bubble = worldRect(*panel);
    const Rect button = worldRect(access.accesButton->gameObject());
    for (int other = 0; other < 22; ++other) {
      if (other == id) continue;
      Bounds b = Marker(other).collider->bounds();
      // The button takes no tap meant for the marker, and the panel hides no marker's disc.
      const bool apart = b.max().x <= button.x || b.min().x >= button.xMax() ||
                         b.max().y <= button.y || b.min().y >= button.yMax();
      EXPECT_TRUE(apart) << "the button covers marker " << other;
      EXPECT_FALSE(bubble.Contains(Vector2{b.center.x, b.center.y}))
          << "the bubble hides marker " << other;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, BubbleOnEveryPoint,
                         ::testing::Values("MapCicleInicial", "MapCicleMitja", "MapCicleSuperior"));

}  // namespace
}  // namespace camins::test
