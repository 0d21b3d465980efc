// The traveller's bubble: its label for every kind of subject name, the subject's colour, and a
// play button that works once per offer.
#include <gtest/gtest.h>

#include "MapSceneRig.h"
#include "engine/ui/Image.h"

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

}  // namespace
}  // namespace camins::test
