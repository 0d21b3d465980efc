// Quiz point markers against a real game master: the state table and the parts it shows, the
// lines a marker draws or grows, reachability from passed and not-passed markers, the quiz taken
// from the map controller and the subject colour of the circle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "navigation/MapModule.h"
#include "navigation/NodeComponent.h"
#include "navigation/PathDrawer.h"
#include "navigation/QuizPointUI.h"
#include "presentation/Recolor.h"
#include "state/GameMaster.h"
#include "state/Settings.h"
#include "support/Fixtures.h"

namespace camins {
namespace {

// Stands where the map controller stands: on the object tagged "MapController".
class MapControllerStandIn : public Component, public MapModule {
 public:
  std::int32_t moduloIndex = 0;
  std::int32_t MapModuloIndex() const override { return moduloIndex; }
};

Quiz QuizOf(std::int32_t numQuestions, std::int32_t theme = 0) {
  Quiz q;
  q.numQuestions = numQuestions;
  q.theme = theme;
  return q;
}

class MarkerTest : public ::testing::Test {
 protected:
  MarkerTest() {
    engine.paths().dataDir = dir.Path();
    GameObject& go = Instantiate(
        [](GameObject& o) {
          o.AddComponent<Settings>();
          auto& colours = o.AddComponent<Recolor>();
          for (int i = 0; i < 5; ++i) colours.subjects.push_back({{0.1f * i, 0.5f, 1, 1}, {}, {}});
          auto& gm = o.AddComponent<GameMaster>();
          gm.allModules.resize(2);
          gm.defaultJsonDataPath = "defaultQuizes";
        },
        nullptr, "GameMaster");
    master = go.GetComponent<GameMaster>();
  }

  // Marker "QuizPointUI (number)" with its shown parts; its ID comes from the name.
  QuizPointUI& Point(int number, Vector3 at = {}) {
    GameObject& o = GameObject::Create("QuizPointUI (" + std::to_string(number) + ")");
    o.transform().SetPosition(at);
    o.AddComponent<NodeComponent>();
    auto& marker = o.AddComponent<QuizPointUI>();
    marker.sphere = GameObject::Create("Sphere", &o).Weak();
    marker.star = GameObject::Create("Star", &o).Weak();
    marker.outerBorder = GameObject::Create("OuterBorder", &o).Weak();
    marker.outerBorderComplete = GameObject::Create("OuterBorderComplete", &o).Weak();
    return marker;
  }
  static void Link(QuizPointUI& a, QuizPointUI& b) { a.node->AddNeighbor(*b.node); }
  // Scores the point's quiz of 10 questions and gives it its quiz.
  void Score(QuizPointUI& p, int score, int numQuestions = 10) {
    master->SetPointScore(0, p.id, score);
    p.Init(0, QuizOf(numQuestions));
  }
  std::size_t LineCount() const { return drawer.gameObject().childCount(); }
  void Frame() { engine.Frame(1.f / 60); }

  test::TempDir dir;
  Engine engine;
  LogCapture log;
  GameMaster* master = nullptr;
  PathDrawer& drawer = GameObject::Create("PathDrawer").AddComponent<PathDrawer>();
};

TEST_F(MarkerTest, TheStoredScoreGivesTheStateAndTheShownParts) {
  struct Case {
    int numQuestions, score, state;
  };
  const Case cases[] = {{10, 0, 0},
                        {10, 4, 0},
                        {10, 5, 1},
                        {10, 9, 1},
                        {10, 10, 2},
                        // 0 of 0 is not a number; anything over 0 questions is infinite.
                        {0, 0, 0},
                        {0, 1, 1},
                        {0, 7, 1},
                        {3, 2, 1},
                        {3, 1, 0},
                        {4, 2, 1}};
  QuizPointUI& p = Point(4);
  master->settings->PercentToCompleteQuizPoint = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + " of " + std::to_string(c.numQuestions));
    master->ResetModuleProgress(0);
    master->SetPointScore(0, 3, c.score);
    p.quiz = QuizOf(c.numQuestions);
    p.UpdateUI();
    EXPECT_EQ(p.state, c.state);
    EXPECT_EQ(p.sphere->activeSelf(), c.state == 0);
    EXPECT_EQ(p.outerBorder->activeSelf(), c.state == 0);
    EXPECT_EQ(p.outerBorderComplete->activeSelf(), c.state != 0);
    EXPECT_EQ(p.star->activeSelf(), c.state == 2);
  }
  // The pass mark is the settings' one.
  master->settings->PercentToCompleteQuizPoint = 0.8f;
  master->SetPointScore(0, 3, 7);
  p.quiz = QuizOf(10);
  p.UpdateUI();
  EXPECT_EQ(p.state, 0);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MarkerTest, APassedMarkerDrawsTheLinesToAllItsNeighboursOnceANotPassedOneNone) {
  QuizPointUI& a = Point(1, {0, 0, 0});
  QuizPointUI& b = Point(2, {10, 0, 0});
  QuizPointUI& c = Point(3, {0, 10, 0});
  QuizPointUI& d = Point(4, {-10, 0, 0});
  QuizPointUI& e = Point(5, {-10, -10, 0});
  Link(a, b);
  Link(a, c);
  Link(a, d);
  Link(d, e);
  Frame();

  Score(e, 2);
  EXPECT_EQ(LineCount(), 0u);
  Score(a, 6);
  EXPECT_EQ(LineCount(), 3u);
  // D is passed too: A–D exists, so only D–E is new.
  Score(d, 10);
  EXPECT_EQ(LineCount(), 4u);
  EXPECT_EQ(drawer.avaiblesPathList.size(), 8u);
}

TEST_F(MarkerTest, JustPassedGrowsLinesTowardsNotPassedNeighboursOnly) {
  QuizPointUI& p = Point(1, {0, 0, 0});
  QuizPointUI& open = Point(2, {10, 0, 0});
  QuizPointUI& passed = Point(3, {0, 10, 0});
  QuizPointUI& perfect = Point(4, {-10, 0, 0});
  Link(p, open);
  Link(p, passed);
  Link(p, perfect);
  Frame();
  Score(open, 0);
  Score(passed, 5);
  Score(perfect, 10);
  Score(p, 3);
  ASSERT_EQ(LineCount(), 2u) << "drawn by its passed neighbours";

  master->SetPointScore(0, p.id, 5);
  p.UpdateUIAndPath();
  EXPECT_EQ(p.state, 1);
  ASSERT_EQ(LineCount(), 3u);
  LineRenderer* grown = drawer.gameObject().GetChild(2)->GetComponent<LineRenderer>();
  EXPECT_EQ(grown->positionCount(), 1) << "it grows from this marker";
  EXPECT_EQ(grown->GetPosition(0), Vector3(0, 0, 0));
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(grown->positions().back(), Vector3(10, 0, 0)) << "towards the not-passed neighbour";

  // Passed to perfect opens nothing new.
  master->SetPointScore(0, p.id, 10);
  p.UpdateUIAndPath();
  EXPECT_EQ(p.state, 2);
  EXPECT_EQ(LineCount(), 3u);
}

// A chain 1–2–3–4–5 with a side branch 2–6: which markers the traveller may head for.
TEST_F(MarkerTest, ReachabilityRunsThroughPassedMarkersOnly) {
  QuizPointUI* p[7] = {};
  for (int n = 1; n <= 6; ++n) p[n] = &Point(n, {float(n) * 10, 0, 0});
  Link(*p[1], *p[2]);
  Link(*p[2], *p[3]);
  Link(*p[3], *p[4]);
  Link(*p[4], *p[5]);
  Link(*p[2], *p[6]);
  QuizPointUI& lonely = Point(7, {0, 50, 0});
  Frame();
  for (int n = 1; n <= 6; ++n) Score(*p[n], 0);
  Score(lonely, 0);
  Score(*p[3], 5);

  // From a not-passed marker: its not-passed neighbour is closed, the one behind a passed
  // marker is open, one behind a not-passed marker is closed.
  EXPECT_FALSE(p[4]->HavePath(*p[5]));
  EXPECT_TRUE(p[4]->HavePath(*p[2]));
  EXPECT_FALSE(p[4]->HavePath(*p[1]));
  // From a passed marker every not-passed neighbour is open.
  EXPECT_TRUE(p[3]->HavePath(*p[2]));
  EXPECT_TRUE(p[3]->HavePath(*p[4]));
  EXPECT_FALSE(p[3]->HavePath(*p[6])) << "behind the not-passed 2";
  Score(*p[2], 9);
  EXPECT_TRUE(p[3]->HavePath(*p[6]));
  EXPECT_TRUE(p[4]->HavePath(*p[1]));
  // The marker itself: no intermediate waypoint, so the traveller may stop there.
  EXPECT_TRUE(p[4]->HavePath(*p[4]));
  EXPECT_TRUE(p[4]->HavePathB(*p[4]));
  // No path at all.
  EXPECT_FALSE(p[3]->HavePath(lonely));
  EXPECT_FALSE(lonely.HavePath(*p[3]));
  EXPECT_TRUE(p[1]->HaveAsNeigthbor(*p[2]));
  EXPECT_TRUE(p[2]->HaveAsNeigthbor(*p[1])) << "completed at start-up";
  EXPECT_FALSE(p[1]->HaveAsNeigthbor(*p[3]));
}

// Depth-wise from A to D runs A–C–D, closed by C; the shortest path A–B–D is open through B.
TEST_F(MarkerTest, AClosedDepthWisePathFallsBackToTheShortestOne) {
  QuizPointUI& a = Point(1, {0, 0, 0});
  QuizPointUI& b = Point(2, {10, 5, 0});
  QuizPointUI& c = Point(3, {10, -5, 0});
  QuizPointUI& d = Point(4, {20, 0, 0});
  QuizPointUI& far = Point(5, {30, 0, 0});
  Link(a, b);
  Link(a, c);
  Link(b, d);
  Link(c, d);
  Link(d, far);
  Frame();
  for (QuizPointUI* m : {&a, &b, &c, &d, &far}) Score(*m, 0);
  Score(b, 5);
  EXPECT_FALSE(a.HavePathB(b)) << "a not-passed marker opens none of its neighbours";
  EXPECT_FALSE(a.HavePath(b));
  EXPECT_TRUE(a.HavePathB(d));
  Score(d, 5);
  EXPECT_TRUE(a.HavePath(far)) << "A–B–D–far, though depth-wise runs through C";
  EXPECT_TRUE(a.HavePathB(far));
  // Scores only rise; a reset module starts again.
  master->ResetModuleProgress(0);
  for (QuizPointUI* m : {&a, &b, &c, &d, &far}) Score(*m, 0);
  Score(c, 5);
  Score(d, 5);
  EXPECT_TRUE(a.HavePath(far)) << "depth-wise A–C–D–far";
  EXPECT_FALSE(a.HavePathB(far)) << "the shortest one runs through B";
}

TEST_F(MarkerTest, TheQuizComesFromTheMapControllersModuleAndTheCircleTakesItsSubjectColour) {
  GameObject& controller = GameObject::Create("MapController");
  controller.SetTag("MapController");
  controller.AddComponent<MapControllerStandIn>().moduloIndex = 1;
  auto content = std::make_shared<Quizes>();
  for (int k = 0; k < 22; ++k) {
    content->quizes.push_back(QuizOf(10, k % 5));
    content->quizes.back().title = "Prova " + std::to_string(k);
  }
  master->allModules[1].jsonData = content;

  QuizPointUI& p = Point(7);
  EXPECT_EQ(p.id, 6);
  GameObject& circle = GameObject::Create("Circle", &p.gameObject());
  p.sprCircle = circle.AddComponent<SpriteRenderer>().WeakAs<SpriteRenderer>();
  p.Init();
  EXPECT_EQ(p.modulo, 1);
  EXPECT_EQ(p.quiz.title, "Prova 6");
  EXPECT_EQ(p.sprCircle->color, Color(0.1f, 0.5f, 1, 1)) << "subject 1's letter colour";
  EXPECT_EQ(p.state, 0) << "Init() leaves the state alone";
  EXPECT_TRUE(log.Errors().empty());

  // A scene ID wins over the name.
  GameObject& named = GameObject::Create("QuizPointUI (9)");
  named.AddComponent<NodeComponent>();
  QuizPointUI& given = named.AddComponent<QuizPointUI>();
  EXPECT_EQ(given.id, 8);

  // A subject outside the colour table is logged and the colour stays.
  p.quiz.theme = 9;
  p.Recolor();
  EXPECT_EQ(p.sprCircle->color, Color(0.1f, 0.5f, 1, 1));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"quiz point 6: subject 9 has no colour"});
}

TEST_F(MarkerTest, WithoutAMapControllerTheQuizStaysAndItIsLogged) {
  QuizPointUI& p = Point(3);
  p.quiz.title = "mine";
  p.LoadQuiz();
  EXPECT_EQ(p.quiz.title, "mine");
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{
                "quiz point 2: no map controller or game master to take the quiz from"});
}

}  // namespace
}  // namespace camins
