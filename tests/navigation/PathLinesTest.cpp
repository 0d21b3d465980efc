// Path line points: seeded offsets that are the same for point i of every line, the register of
// drawn lines in both directions, and lines grown frame by frame ending as the finished line.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomGenerator.h"
#include "navigation/GrowingLine.h"
#include "navigation/NodeComponent.h"
#include "navigation/PathLines.h"

namespace camins {
namespace {

Vector3 Straight(const Segments& s, int i, int steps) {
  float t = static_cast<float>(i) / static_cast<float>(steps - 1);
  return s.From + (s.To - s.From) * t;
}

TEST(PathLines, InnerPointsAreOffsetByThreeDrawsSeededWithSeedPlusIndex) {
  PathLines lines;  // steps 6, variance 1, seed 14
  const Segments a{{0, 0, 0}, {10, 5, 0}};
  const Segments b{{-3, 7, 1}, {20, -4, 2}};
  for (int i = 1; i < 5; ++i) {
    SCOPED_TRACE(i);
    RandomGenerator reference(14 + i);
    const float dx = reference.Range(-1.f, 1.f), dy = reference.Range(-1.f, 1.f),
                dz = reference.Range(-1.f, 1.f);
    for (const Segments& s : {a, b}) {
      Vector3 offset = lines.Point(s, i) - Straight(s, i, 6);
      EXPECT_NEAR(offset.x, dx, 1e-5);
      EXPECT_NEAR(offset.y, dy, 1e-5);
      EXPECT_NEAR(offset.z, dz, 1e-5);
    }
  }
  // The ends lie exactly on the waypoints.
  const Vector3 first = lines.Point(b, 0), last = lines.Point(b, 5);
  EXPECT_TRUE(first.x == b.From.x && first.y == b.From.y && first.z == b.From.z);
  EXPECT_TRUE(last.x == b.To.x && last.y == b.To.y && last.z == b.To.z);
}

TEST(PathLines, WithoutVarianceALineIsStraightAndEvenlySpaced) {
  PathLines lines;
  lines.variance = 0;
  lines.steps = 5;
  const Segments s{{0, 0, 0}, {8, 4, 0}};
  const std::vector<Vector3> points = lines.Points(s);
  ASSERT_EQ(points.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(points[i], Vector3(2.f * i, 1.f * i, 0)) << i;
}

TEST(PathLines, DrawingPointsLeavesTheEnginesGeneratorAlone) {
  Engine engine;
  Random::InitState(99);
  const float first = Random::value(), second = Random::value();
  Random::InitState(99);
  EXPECT_EQ(Random::value(), first);
  PathLines lines;
  lines.Points({{0, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(Random::value(), second);
}

TEST(PathLines, ALineBetweenTwoWaypointsIsClaimedOnceWhicheverAsksFirst) {
  Engine engine;
  GameObject& a = GameObject::Create("A");
  GameObject& b = GameObject::Create("B");
  GameObject& c = GameObject::Create("C");
  b.transform().SetPosition({6, 2, 0});
  c.transform().SetPosition({0, 9, 0});
  auto& na = a.AddComponent<NodeComponent>();
  auto& nb = b.AddComponent<NodeComponent>();
  auto& nc = c.AddComponent<NodeComponent>();
  na.AddNeighbor(nb);
  nb.AddNeighbor(na);
  nb.AddNeighbor(nc);
  engine.Frame(1.f / 60);

  PathLines lines;
  auto ab = lines.ClaimSegment(na.edges.at(0));
  ASSERT_TRUE(ab);
  EXPECT_EQ(ab->From, Vector3(0, 0, 0));
  EXPECT_EQ(ab->To, Vector3(6, 2, 0));
  EXPECT_FALSE(lines.ClaimSegment(nb.edges.at(0)));  // B→A: the same line
  EXPECT_FALSE(lines.ClaimSegment(na.edges.at(0)));
  EXPECT_TRUE(lines.ClaimSegment(nb.edges.at(1)));  // B→C is new
  ASSERT_EQ(lines.avaiblesPathList.size(), 4u);
  EXPECT_EQ(lines.avaiblesPathList[1].From, Vector3(6, 2, 0));
  EXPECT_EQ(lines.avaiblesPathList[1].To, Vector3(0, 0, 0));
}

struct Frame {
  std::size_t points;
  float lastX;
  bool emitting;
};

// A straight line from x 0 to 4 in steps of 1, grown at `speed` per frame: what each frame shows.
std::vector<Frame> Trace(float speed) {
  PathLines lines;
  lines.steps = 5;
  lines.variance = 0;
  lines.appearSpeed = speed;
  GrowingLine line(lines, {{0, 0, 0}, {4, 0, 0}});
  std::vector<Frame> frames;
  while (line.Advance()) {
    EXPECT_EQ(line.tip(), line.points().back());
    frames.push_back({line.points().size(), line.points().back().x, line.emitting()});
  }
  EXPECT_TRUE(line.ended());
  EXPECT_FALSE(line.Advance());
  return frames;
}

TEST(GrowingLine, AdvancesBySpeedPerFrameAndCarriesTheRestToTheNextPoint) {
  struct Case {
    float speed;
    std::vector<Frame> frames;
  };
  const Case cases[] = {
      // A point reached with advance to spare starts the next one that far along, and that
      // next point then still needs a whole step's advance from there.
      {0.75f,
       {{1, 0, true},
        {2, 0.75f, true},
        {3, 1.5f, true},
        {3, 1.875f, true},
        {4, 2.5f, true},
        {4, 2.875f, true},
        {5, 3.5f, true},
        {5, 3.875f, true},
        {5, 4, false}}},
      // Landing exactly on a point still waits for the next frame.
      {0.5f,
       {{1, 0, true},
        {2, 0.5f, true},
        {2, 1, true},
        {3, 1.5f, true},
        {3, 2, true},
        {4, 2.5f, true},
        {4, 3, true},
        {5, 3.5f, true},
        {5, 4, true},
        {5, 4, false}}},
      // A head start longer than the next step finishes that point only; the rest is dropped.
      {3.f, {{1, 0, true}, {3, 2, true}, {5, 4, true}, {5, 4, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    const std::vector<Frame> frames = Trace(c.speed);
    ASSERT_EQ(frames.size(), c.frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
      SCOPED_TRACE(f);
      EXPECT_EQ(frames[f].points, c.frames[f].points);
      EXPECT_FLOAT_EQ(frames[f].lastX, c.frames[f].lastX);
      EXPECT_EQ(frames[f].emitting, c.frames[f].emitting);
    }
  }
}

TEST(GrowingLine, WavyLinesGrownSideBySideEndAsTheFinishedLines) {
  PathLines lines;  // the scene's values: steps 6, variance 1, seed 14
  lines.appearSpeed = 0.6f;
  const Segments a{{0, 0, 0}, {12, 5, 0}};
  const Segments b{{12, 5, 0}, {3, 14, 0.5f}};
  GrowingLine growA(lines, a), growB(lines, b);

  ASSERT_TRUE(growA.Advance());
  EXPECT_EQ(growA.points().size(), 1u);
  int frames = 1;
  bool runningA = true, runningB = growB.Advance();
  while (runningA || runningB) {
    // Finished lines made in between do not disturb the growing ones.
    lines.Points({{5, 5, 5}, {-5, 0, 0}});
    if (runningA) runningA = growA.Advance();
    if (runningB) runningB = growB.Advance();
    if (runningA) {
      EXPECT_EQ(growA.tip(), growA.points().back());
    }
    ++frames;
    ASSERT_LT(frames, 1000);
  }
  // No faster than 0.6 units a frame along the 13 units from A's first to its last waypoint.
  EXPECT_GT(frames, 13 / 0.6);
  for (auto [grown, segment] : {std::pair{&growA, a}, std::pair{&growB, b}}) {
    const std::vector<Vector3> finished = lines.Points(segment);
    ASSERT_EQ(grown->points().size(), finished.size());
    for (std::size_t i = 0; i < finished.size(); ++i)
      EXPECT_LT((grown->points()[i] - finished[i]).Magnitude(), 0.00001f) << i;
    EXPECT_EQ(grown->tip(), finished.back());
    EXPECT_FALSE(grown->emitting());
  }
}

}  // namespace
}  // namespace camins
