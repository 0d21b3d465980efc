// The whole road of one quiz, with content from a server on 127.0.0.1 and every step a tap
// through the input: the bubble's button, the quiz screen over the map, the answers, the results'
// way back, and the map brought up to date — the marker, its growing paths, the board, the offer.
#include <gtest/gtest.h>

#include <algorithm>

#include "MapSceneRig.h"
#include "engine/drawing/LineRenderer.h"
#include "engine/drawing/SpriteRenderer.h"
#include "engine/text/Text.h"
#include "navigation/PathDrawer.h"
#include "quiz/HUD_Game.h"

namespace camins::test {
namespace {

class MapQuizRoad : public MapSceneRig {
 protected:
  // The first shown label of the quiz screen with exactly this text.
  Text* QuizLabel(const std::string& text) {
    Scene* quiz = engine.scenes().GetSceneByName("Quiz");
    if (!quiz) return nullptr;
    for (auto& root : quiz->roots())
      for (Text* t : root->GetComponentsInChildren<Text>())
        if (t->text == text) return t;
    return nullptr;
  }
  bool Shown(const std::string& name) { return FindByName(name) != nullptr; }
  // Whether the last frame drew the traveller's picture.
  bool TravellerDrawn() {
    const Texture* t = FindObjectOfType<PlayerController>()
                           ->gameObject()
                           .GetComponentInChildren<SpriteRenderer>()
                           ->sprite.texture.get();
    const auto& calls = renderer.calls();
    return t && std::any_of(calls.begin(), calls.end(), [t](auto& c) { return c.texture == t; });
  }
};

TEST_F(MapQuizRoad, FromTheBubbleThroughTheQuizBackToARefreshedMap) {
  MakeGameMaster();
  RegisterScenes([](Scene& s) { BuildQuizScene(s); });
  Open();
  QuizPointUI& point = Marker(0);
  ASSERT_EQ(point.state, 0);
  const std::size_t linesBefore = FindObjectOfType<PathDrawer>()->gameObject().childCount();

  Tap("AccesButton");
  Until([this] { return FindWithTag("QuizHud") != nullptr && QuizLabel("Sí") != nullptr; });
  HUD_Game* hud = FindWithTag("QuizHud")->GetComponent<HUD_Game>();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->pointID, 0);
  EXPECT_EQ(hud->modulo, 0);
  EXPECT_EQ(hud->returnScene, "MapCicleInicial");
  EXPECT_EQ(hud->quiz.title, "Prova 1");
  EXPECT_FALSE(controller->mapPanel->activeSelf());
  EXPECT_FALSE(controller->loadingPanel->activeSelf());
  // The quiz covers the map, which is not drawn beneath it.
  Frames(1);
  EXPECT_FALSE(TravellerDrawn());

  for (int question = 0; question < 2; ++question) {
    SCOPED_TRACE(question);
    Until([this] { return QuizLabel("Sí") && QuizLabel("Sí")->isActiveAndEnabled(); });
    Text* right = QuizLabel("Sí");
    ASSERT_NE(right, nullptr);
    Tap(RectTransform::Of(right->gameObject()).ScreenCenter());
    Until([this, hud, question] {
      return hud->questionNum > question || Shown("ResultsBackToMapButton");
    });
  }
  Until([this] { return Shown("ResultsBackToMapButton"); });
  ASSERT_TRUE(Shown("ResultsBackToMapButton"));
  EXPECT_EQ(master->GetQuizScore(0, 0), 2);

  Tap("ResultsBackToMapButton");
  Until([this] { return engine.scenes().GetSceneByName("Quiz") == nullptr; });
  ASSERT_EQ(engine.scenes().GetSceneByName("Quiz"), nullptr);
  Frames(2);
  EXPECT_TRUE(TravellerDrawn());
  EXPECT_EQ(point.state, 2);
  EXPECT_TRUE(controller->mapPanel->activeSelf());
  EXPECT_FALSE(controller->loadingPanel->activeSelf());
  // A perfect point is not offered again.
  EXPECT_EQ(FindByName("AccesButton"), nullptr);

  // Its lines to the not-passed neighbours grow over the next frames to the finished line.
  PathDrawer& drawer = *FindObjectOfType<PathDrawer>();
  ASSERT_GT(drawer.gameObject().childCount(), linesBefore);
  Frames(240);
  LineRenderer* line = drawer.gameObject().GetChild(linesBefore)->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->positionCount(), drawer.steps);
  EXPECT_EQ(line->GetPosition(0), point.transform().position());
  EXPECT_EQ(line->GetPosition(drawer.steps - 1), Marker(1).transform().position());

  // The board counts the pass; the subject is not all perfect, so no star.
  SubjectScoreManager& board = *controller->subjectManager.Get();
  GameObject& mates = *board.scoreLayout[std::size_t(board.GetIndex(point.quiz.theme))].Get();
  EXPECT_TRUE(mates.GetChild(0)->activeSelf());
  EXPECT_FALSE(mates.GetChild(1)->activeSelf());
  EXPECT_FALSE(board.stars[std::size_t(board.GetIndex(point.quiz.theme))]->activeSelf());

  // The neighbour is open now, and the walk there offers its quiz on arrival.
  Tap(Marker(1));
  WalkToTheEnd();
  ASSERT_NE(FindByName("AccesButton"), nullptr);
  EXPECT_EQ(FindObjectOfType<AccesPanel>()->currentPoint.Get(), &Marker(1));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace camins::test
