// The traveller walking real frames: the speed-up, arrival and its messages, turning, redirects
// from either end of a leg, walks without a path, cancelling and placing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TravellerMap.h"
#include "engine/core/Objects.h"

namespace camins {
namespace {

using testing::TravellerMap;
using Heard = std::vector<std::string>;

std::string Names(const std::vector<WeakRef<NodeComponent>>& list) {
  std::string s;
  for (auto& n : list) s += (s.empty() ? "" : ", ") + (n ? n->gameObject().name() : "-");
  return s;
}

TEST(PlayerController, SpeedRisesFromMinimumToMaximumOverTheAccelerationTime) {
  TravellerMap map;
  QuizPointUI& a = map.Point(1, {0, 0});
  QuizPointUI& b = map.Point(2, {100, 0});
  TravellerMap::Link(a, b);
  map.Frame();
  map.traveller.SetPosition(a, false);

  // Move takes the first step at once, with the last frame's time.
  map.traveller.Move(b);
  EXPECT_FLOAT_EQ(map.traveller.currentSpeed, 1 + 39 * 0.125f);
  map.Frames(3);  // half a second of walking
  EXPECT_FLOAT_EQ(map.traveller.currentSpeed, 20.5f);
  // Each step moves by the speed of that step.
  EXPECT_FLOAT_EQ(map.traveller.Position().x, (5.875f + 10.75f + 15.625f + 20.5f) * 0.125f);
  EXPECT_FLOAT_EQ(map.traveller.Position().y, -1);
  map.Frames(4);
  EXPECT_FLOAT_EQ(map.traveller.currentSpeed, 40);
  map.Frames(3);
  EXPECT_FLOAT_EQ(map.traveller.currentSpeed, 40);
  EXPECT_FLOAT_EQ(map.traveller.currentAcelerationTime, 1);
}

TEST(PlayerController, ArrivalSnapsOntoTheStandingPointAndOffersTheReachedPoint) {
  TravellerMap map;
  QuizPointUI& a = map.Point(1, {0, 0});
  QuizPointUI& b = map.Point(2, {10, 0});
  TravellerMap::Link(a, b);
  map.traveller.positionOffset = {0, 0.5f, -2};
  map.Frame();
  // Start-up found the stand-in controller and detached the destination marker.
  EXPECT_EQ(map.traveller.mapController.Get(), &map.controller);
  EXPECT_EQ(map.destiny.parent(), nullptr);
  EXPECT_TRUE(map.destinyAnim.ConsumeTrigger("Exit"));  // hidden at creation

  map.traveller.SetPosition(a, false);
  EXPECT_EQ(map.traveller.Position(), Vector3(0, -0.5f, -2));
  map.traveller.Move(b);
  EXPECT_TRUE(map.traveller.isTraveling());
  EXPECT_TRUE(map.anim.GetBool("Moving"));
  // The leg to where it stands ended at once and the next one began in the same step.
  EXPECT_EQ(Names(map.traveller.listPositions), "QuizPointUI (1), QuizPointUI (2)");
  EXPECT_GT(map.traveller.Position().x, 0);
  EXPECT_EQ(map.traveller.currentQuizPointID(), 1);
  // The destination marker sits on the marker itself, not on its standing point.
  EXPECT_TRUE(map.destinyAnim.ConsumeTrigger("Restart"));
  EXPECT_EQ(map.destiny.transform().position(), Vector3(10, 0, 0));

  ASSERT_GT(map.WalkToTheEnd(), 0);
  EXPECT_EQ(map.traveller.Position(), Vector3(10, -0.5f, -2));
  EXPECT_FALSE(map.anim.GetBool("Moving"));
  EXPECT_EQ(map.traveller.currentSpeed, map.traveller.minSpeed);
  EXPECT_EQ(map.traveller.currentAcelerationTime, 0);
  EXPECT_TRUE(map.destinyAnim.ConsumeTrigger("Exit"));
  EXPECT_EQ(map.destiny.transform().position(), Vector3(10, 0, 0));  // it stayed while walked to
  EXPECT_EQ(map.traveller.currentPoint.Get(), &b);
  EXPECT_EQ(map.traveller.targetPoint.Get(), &b);
  EXPECT_EQ(map.panel.heard,
            (Heard{"SetAccesButton QuizPointUI (1)", "Hide", "SetAccesButton QuizPointUI (2)"}));

  // Nothing more happens while standing.
  map.Frames(5);
  EXPECT_EQ(map.panel.heard.size(), 3u);
  EXPECT_EQ(map.traveller.Position(), Vector3(10, -0.5f, -2));
  EXPECT_TRUE(map.log.Errors().empty());
}

TEST(PlayerController, MoveToWhereItStandsRunsTheWholeWalkInsideMove) {
  TravellerMap map;
  QuizPointUI& a = map.Point(1, {0, 0});
  map.Frame();
  map.traveller.SetPosition(a, false);
  map.traveller.Move(a);
  EXPECT_FALSE(map.traveller.isTraveling());
  EXPECT_FALSE(map.anim.GetBool("Moving"));
  EXPECT_EQ(map.panel.heard,
            (Heard{"SetAccesButton QuizPointUI (1)", "Hide", "SetAccesButton QuizPointUI (1)"}));
}

TEST(PlayerController, TurnsWithATweenToFaceTheWayItWalksButNotWhenWalkingStraightUp) {
  TravellerMap map;
  QuizPointUI& a = map.Point(1, {0, 0});
  QuizPointUI& up = map.Point(2, {0, 10});
  QuizPointUI& right = map.Point(3, {10, 10});
  TravellerMap::Link(a, up);
  TravellerMap::Link(up, right);
  map.Frame();
  map.traveller.SetPosition(a, false);
  ASSERT_TRUE(map.traveller.left);
  EXPECT_FLOAT_EQ(map.Facing(), 1);

  map.traveller.Move(up);
  map.WalkToTheEnd();
  EXPECT_TRUE(map.traveller.left);
  EXPECT_FLOAT_EQ(map.Facing(), 1);
  EXPECT_EQ(map.engine.tweens().ActiveCount(), 0u);

  map.traveller.Move(right);
  EXPECT_FALSE(map.traveller.left);  // decided in the first step of the leg
  map.Frames(2);                     // 0.25 s of a 0.35 s turn
  EXPECT_GT(map.Facing(), -1 + 1e-3f);
  EXPECT_LT(map.Facing(), 1 - 1e-3f);
  map.Frame();
  EXPECT_NEAR(map.Facing(), -1, 1e-5f);

  map.WalkToTheEnd();
  map.traveller.Move(a);  // back down and left: one turn, to facing left
  map.Frames(3);
  EXPECT_TRUE(map.traveller.left);
  EXPECT_NEAR(map.Facing(), 1, 1e-5f);
}

// Z — A — B — C along x; the traveller walks from A to B at one unit per frame and is sent
// elsewhere on the way.
TEST(PlayerController, RedirectTurnsBackOnlyThroughTheNearerLegStart) {
  struct Case {
    const char* what;
    int framesBeforeRedirect;  // the traveller is then at x = 1 + frames
    int target;                // 0 Z, 1 A, 3 C
    bool turnsBack;
    const char* path;  // the walk from the redirect on
  };
  const Case cases[] = {
      {"nearer the leg's start", 1, 0, true, "QuizPointUI (1), QuizPointUI (9)"},
      {"just nearer the leg's start", 3, 0, true, "QuizPointUI (1), QuizPointUI (9)"},
      {"exactly halfway", 4, 0, false, "QuizPointUI (2), QuizPointUI (1), QuizPointUI (9)"},
      {"nearer the leg's end", 6, 0, false, "QuizPointUI (2), QuizPointUI (1), QuizPointUI (9)"},
      {"to the leg's start itself", 6, 1, true, "QuizPointUI (1)"},
      {"onwards, not through the start", 1, 3, false, "QuizPointUI (2), QuizPointUI (3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TravellerMap map;
    QuizPointUI& z = map.Point(9, {-10, 0});
    QuizPointUI& a = map.Point(1, {0, 0});
    QuizPointUI& b = map.Point(2, {10, 0});
    QuizPointUI& cc = map.Point(3, {20, 0});
    TravellerMap::Link(z, a);
    TravellerMap::Link(a, b);
    TravellerMap::Link(b, cc);
    QuizPointUI* targets[] = {&z, &a, nullptr, &cc};
    map.traveller.minSpeed = map.traveller.maxSpeed = 8;
    map.Frame();
    map.traveller.SetPosition(a, false);
    map.traveller.Move(b);
    map.Frames(c.framesBeforeRedirect);
    float redirectX = map.traveller.Position().x;
    ASSERT_FLOAT_EQ(redirectX, 1.f + c.framesBeforeRedirect);

    QuizPointUI& target = *targets[c.target];
    map.traveller.Move(target);
    EXPECT_EQ(Names(map.traveller.listPositions), c.path);
    EXPECT_EQ(map.traveller.currentPoint.Get(), c.turnsBack ? &a : &b);
    float furthest = map.traveller.Position().x;
    for (int i = 0; i < 100 && map.traveller.isTraveling(); ++i) {
      map.Frame();
      furthest = std::max(furthest, map.traveller.Position().x);
    }
    EXPECT_FALSE(map.traveller.isTraveling());
    if (c.turnsBack)
      EXPECT_LT(furthest, redirectX);  // it never took another step towards B
    else
      EXPECT_GE(furthest, 10);
    EXPECT_EQ(map.traveller.Position(), target.PlayerPosition());
    EXPECT_EQ(map.panel.heard.back(), "SetAccesButton " + target.gameObject().name());
    // A redirect is not a new start: one "Hide" per Move, one arrival.
    EXPECT_EQ(std::count(map.panel.heard.begin(), map.panel.heard.end(), "Hide"), 2);
    EXPECT_EQ(map.panel.heard.size(), 4u);
  }
}

TEST(PlayerController, RedirectKeepsTheSpeedUpAndAWalkFromRestRestartsIt) {
  TravellerMap map;
  QuizPointUI& z = map.Point(9, {-10, 0});
  QuizPointUI& a = map.Point(1, {0, 0});
  QuizPointUI& b = map.Point(2, {100, 0});
  TravellerMap::Link(z, a);
  TravellerMap::Link(a, b);
  map.Frame();
  map.traveller.SetPosition(a, false);
  map.traveller.Move(b);
  map.Frames(3);
  ASSERT_FLOAT_EQ(map.traveller.currentAcelerationTime, 0.5f);
  map.traveller.Move(z);  // nearer A: turns back at once, still speeding up
  EXPECT_FLOAT_EQ(map.traveller.currentAcelerationTime, 0.625f);
  EXPECT_FLOAT_EQ(map.traveller.currentSpeed, 1 + 39 * 0.625f);

  ASSERT_GT(map.WalkToTheEnd(), 0);
  map.traveller.Move(a);
  EXPECT_FLOAT_EQ(map.traveller.currentAcelerationTime, 0.125f);
}

TEST(PlayerController, WithoutAPathItWalksStraightToTheTargetAndLogsTheError) {
  TravellerMap map;
  QuizPointUI& a = map.Point(1, {0, 0});
  QuizPointUI& b = map.Point(2, {-20, 0});
  QuizPointUI& island = map.Point(3, {30, 40});  // linked to nothing
  TravellerMap::Link(a, b);
  map.Frame();
  map.traveller.SetPosition(a, false);

  map.traveller.Move(island);
  EXPECT_EQ(map.log.Errors(), std::vector<std::string>{"There isn't a path to this node"});
  EXPECT_EQ(Names(map.traveller.listPositions), "QuizPointUI (3)");
  Vector3 from = a.PlayerPosition();
  Vector3 line = island.PlayerPosition() - from;
  for (int i = 0; i < 200 && map.traveller.isTraveling(); ++i) {
    Vector3 off = map.traveller.Position() - from;
    EXPECT_NEAR(Vector3::Cross(line, off).Magnitude() / line.Magnitude(), 0, 1e-3f);
    map.Frame();
  }
  EXPECT_FALSE(map.traveller.isTraveling());
  EXPECT_EQ(map.traveller.Position(), island.PlayerPosition());
  EXPECT_EQ(map.panel.heard.back(), "SetAccesButton QuizPointUI (3)");
  EXPECT_EQ(map.log.Errors().size(), 1u);
}

TEST(PlayerController, CancelMovingStopsWhereItIsAndSendsNothing) {
  TravellerMap map;
  QuizPointUI& a = map.Point(1, {0, 0});
  QuizPointUI& b = map.Point(2, {100, 0});
  TravellerMap::Link(a, b);
  map.Frame();
  map.traveller.SetPosition(a, false);
  map.traveller.Move(b);
  map.Frames(2);
  float speed = map.traveller.currentSpeed;
  Vector3 at = map.traveller.Position();

  map.traveller.CancelMoving();
  map.Frames(5);
  EXPECT_FALSE(map.traveller.isTraveling());
  EXPECT_EQ(map.traveller.Position(), at);
  EXPECT_TRUE(map.anim.GetBool("Moving"));
  EXPECT_EQ(map.traveller.currentSpeed, speed);
  EXPECT_EQ(map.traveller.currentPoint.Get(), &b);
  EXPECT_EQ(map.panel.heard, (Heard{"SetAccesButton QuizPointUI (1)", "Hide"}));
}

TEST(PlayerController, SetPositionShowsTheStoredFacingAtOnce) {
  TravellerMap map;
  QuizPointUI& a = map.Point(1, {0, 0});
  QuizPointUI& b = map.Point(2, {10, 0});
  TravellerMap::Link(a, b);
  map.Frame();
  map.traveller.left = false;
  map.anim.SetBool("Moving", true);

  map.traveller.SetPosition(b, true);  // the argument does not change the stored facing
  EXPECT_FALSE(map.traveller.left);
  EXPECT_NEAR(map.Facing(), -1, 1e-5f);
  EXPECT_FALSE(map.anim.GetBool("Moving"));
  EXPECT_EQ(map.traveller.Position(), b.PlayerPosition());
  EXPECT_EQ(map.traveller.currentQuizPointID(), 1);
  EXPECT_EQ(map.traveller.lastPoint.Get(), &b);
  EXPECT_EQ(map.traveller.targetPoint.Get(), &b);

  // A turn under way gives way to the placing.
  map.traveller.RotatePlayer(true);
  map.Frame();
  map.traveller.left = false;
  map.traveller.SetPosition(a, false);
  map.Frames(4);
  EXPECT_NEAR(map.Facing(), -1, 1e-5f);
  EXPECT_EQ(map.panel.heard,
            (Heard{"SetAccesButton QuizPointUI (2)", "SetAccesButton QuizPointUI (1)"}));
}

}  // namespace
}  // namespace camins
