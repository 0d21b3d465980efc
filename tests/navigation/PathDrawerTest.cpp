// The path drawer's line objects: finished lines at the origin below the drawer with the line's
// points and no tip, one line per pair of waypoints, and lines grown over frames that end as the
// finished line with their tip stopped on the last point.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/ParticleSystem.h"
#include "navigation/NodeComponent.h"
#include "navigation/PathDrawer.h"
#include "navigation/PathLook.h"
#include "navigation/PathTrail.h"

namespace camins {
namespace {

class PathDrawerTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.f / 60;

  PathDrawerTest() {
    // Moved and turned, so lines that stayed at its place would show it.
    drawerObject.transform().SetPosition({5, -3, 2});
    drawerObject.transform().SetEulerAngles({0, 0, 30});
  }
  NodeComponent& Waypoint(const char* name, Vector3 at) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(at);
    return o.AddComponent<NodeComponent>();
  }
  std::vector<LineRenderer*> Lines() const {
    std::vector<LineRenderer*> out;
    for (std::size_t i = 0; i < drawerObject.childCount(); ++i)
      if (auto* line = drawerObject.GetChild(i)->GetComponent<LineRenderer>()) out.push_back(line);
    return out;
  }
  void Frame() { engine.Frame(kStep); }

  Engine engine;
  LogCapture log;
  GameObject& drawerObject = GameObject::Create("PathDrawer");
  PathDrawer& drawer = drawerObject.AddComponent<PathDrawer>();
};

TEST_F(PathDrawerTest, StartUpTriplesTheGrowingSpeed) {
  EXPECT_FLOAT_EQ(drawer.appearSpeed, 0.2f);
  Frame();
  EXPECT_FLOAT_EQ(drawer.appearSpeed, 0.6f);
  Frame();
  EXPECT_FLOAT_EQ(drawer.appearSpeed, 0.6f) << "once per load of the map";
}

TEST_F(PathDrawerTest, AFinishedLineLiesAtTheOriginWithTheLinePointsAndNoTip) {
  NodeComponent& a = Waypoint("A", {0, 0, 0});
  NodeComponent& b = Waypoint("B", {10, 4, 0});
  NodeComponent& c = Waypoint("C", {2, 12, 0});
  a.AddNeighbor(b);
  b.AddNeighbor(c);
  Frame();

  drawer.SetAvaiblePath(a.edges.at(0));
  // B's list: C as authored, then A, which named B.
  drawer.SetAvaiblePath(b.edges.at(1));  // B→A: the same line
  ASSERT_EQ(Lines().size(), 1u);
  drawer.SetAvaiblePath(b.edges.at(0));  // B→C
  const std::vector<LineRenderer*> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);

  const std::vector<Vector3> ab = drawer.Points({{0, 0, 0}, {10, 4, 0}});
  EXPECT_EQ(lines[0]->positions(), ab);
  EXPECT_EQ(lines[1]->positions(), drawer.Points({{10, 4, 0}, {2, 12, 0}}));
  EXPECT_EQ(lines[0]->positionCount(), drawer.steps);
  EXPECT_NE(ab[2], Vector3::Lerp(ab[0], ab[5], 0.4f)) << "inner points are off the straight line";
  for (LineRenderer* line : lines) {
    EXPECT_EQ(line->transform().position(), Vector3());
    EXPECT_EQ(line->transform().rotation().EulerAngles(), Vector3());
    EXPECT_NE(dynamic_cast<PathTrail*>(line), nullptr) << "the game's trail by default";
  }
  Frame();
  for (LineRenderer* line : lines)
    EXPECT_EQ(line->gameObject().GetComponentInChildren<ParticleSystem>(true), nullptr);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PathDrawerTest, AGrowingLineEndsAsTheFinishedLineWithItsTipStoppedOnTheLastPoint) {
  NodeComponent& a = Waypoint("A", {0, 0, 0});
  NodeComponent& b = Waypoint("B", {9, 5, 0.5f});
  a.AddNeighbor(b);
  Frame();  // the drawer's start-up: 0.6 units a frame

  drawer.UpdateNewAvaiblePath(b.edges.at(0));
  drawer.UpdateNewAvaiblePath(a.edges.at(0));  // the same line, already under way
  ASSERT_EQ(Lines().size(), 1u);
  LineRenderer& line = *Lines()[0];
  ParticleSystem* tip = line.gameObject().GetComponentInChildren<ParticleSystem>(true);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(line.positionCount(), 1) << "in the frame it starts";
  EXPECT_EQ(line.GetPosition(0), Vector3(9, 5, 0.5f));

  int frames = 0;
  std::size_t lastCount = 1;
  while (tip->isEmitting() || frames < 2) {
    Frame();
    ++frames;
    ASSERT_LT(frames, 500);
    ASSERT_GE(line.positions().size(), lastCount) << "a line only grows";
    lastCount = line.positions().size();
    EXPECT_EQ(tip->transform().position(), line.positions().back()) << frames;
  }
  // About 0.6 units of its course a frame: the course is longer than the 10.3 straight units.
  EXPECT_GT(frames, int(10.3f / 0.6f));

  const std::vector<Vector3> finished = drawer.Points({{9, 5, 0.5f}, {0, 0, 0}});
  ASSERT_EQ(line.positions().size(), finished.size());
  for (std::size_t i = 0; i < finished.size(); ++i)
    EXPECT_LT((line.positions()[i] - finished[i]).SqrMagnitude(), 9.99999944e-11f) << i;
  EXPECT_FALSE(tip->isEmitting());
  EXPECT_EQ(tip->transform().position(), finished.back());
  Frame();
  EXPECT_EQ(line.positions().size(), finished.size()) << "the line stays when its routine ends";
}

TEST_F(PathDrawerTest, ATemplateWithoutALineIsLoggedAndDrawsNothing) {
  drawer.prefabAvaibleLineRenderer = [](GameObject&) {};
  EXPECT_EQ(drawer.CreateAvaiblePath({{0, 0, 0}, {1, 1, 0}}), nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{
                              "path drawer PathDrawer: the line template has no line renderer"});
}

TEST(PathTrail, TheCurveRunsFromTheFirstToTheLastPointAndGrowingOnlyBendsItsEnd) {
  const std::vector<Vector3> points{{0, 0, 0}, {2, 1, 0}, {4, -1, 0}, {6, 0, 0}};
  const std::vector<Vector3> curve = PathTrail::Curve(points, 4);
  EXPECT_EQ(curve.front(), points.front());
  EXPECT_EQ(curve.back(), points.back());
  // A new last point that starts where the old one ends changes nothing drawn so far.
  std::vector<Vector3> grown = points;
  grown.push_back(points.back());
  const std::vector<Vector3> grownCurve = PathTrail::Curve(grown, 4);
  for (std::size_t i = 0; i + 1 < curve.size(); ++i) EXPECT_EQ(grownCurve[i], curve[i]) << i;

  // Dashes of 1 with gaps of 0.5 along a straight 4 units: [0,1], [1.5,2.5], [3,4].
  const auto dashes = PathTrail::Dashes({{0, 0, 0}, {4, 0, 0}}, 1, 0.5f);
  ASSERT_EQ(dashes.size(), 3u);
  EXPECT_EQ(dashes[1].front(), Vector3(1.5f, 0, 0));
  EXPECT_EQ(dashes[1].back(), Vector3(2.5f, 0, 0));
  EXPECT_EQ(dashes[2].back(), Vector3(4, 0, 0));
}

}  // namespace
}  // namespace camins
