// Collision volumes: world bounds and ray tests of boxes, trigger notifications through the
// physics step of real frames, and the closest point of a flat area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriggerReceiver.h"

namespace camins {
namespace {

// Builds small object trees on a live Engine and checks collision results against values worked
// out by hand. Box bounds, rays and flat areas are asked directly, so those tests run no frames.
// Trigger notifications come out of the physics step instead: TriggerScene registers the Physics
// service, TriggerLog components write what they hear into one shared list, and a test moves
// objects, runs a frame and compares that frame's lines. Their order matters in the comparison,
// fox before player.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(BoxCollider, WorldBoundsFollowParentsScaleAndRotation) {
  Engine engine;
  GameObject& map = GameObject::Create("map");
  map.transform().SetLocalPosition({10, 0, 0});
  map.transform().SetLocalScale({2, 2, 2});
  GameObject& marker = GameObject::Create("marker", &map);
  marker.transform().SetLocalPosition({1, 1, 0});
  marker.transform().SetLocalEulerAngles({0, 0, 90});
  auto& box = marker.AddComponent<BoxCollider>();
  box.center = {0.5f, 0, 0};
  box.size = {2, 1, 1};

  // The marker's origin lands at 10 + 2 * 1 = 12 across and 2 up. The box's centre offset of 0.5
  // turns from x to y and doubles to 1, which gives (12, 3, 0). The size (2, 1, 1) turns to (1, 2,
  // 1) and doubles to (2, 4, 2).
  Bounds b = box.bounds();
  // The box's long side turns upright; everything doubles with the map.
  ExpectNear(b.center, {12, 3, 0});
  ExpectNear(b.size(), {2, 4, 2});
  // The bounds run from 1 to 5 in y and from -1 to 1 in z, so this point lies just inside; the
  // next one is just past the side at x = 13.
  EXPECT_TRUE(b.Contains({12, 4.9f, 0.9f}));
  EXPECT_FALSE(b.Contains({13.1f, 3, 0}));
}

TEST(BoxCollider, RayTestsFindWhereTheRayEnters) {
  Engine engine;
  GameObject& go = GameObject::Create("marker");
  go.transform().SetLocalPosition({0, 0, 5});
  go.transform().SetLocalScale({2, 2, 2});
  auto& box = go.AddComponent<BoxCollider>();  // a 2 × 2 × 2 box around (0, 0, 5)

  struct Case {
    const char* what;
    Ray ray;
    float maxDistance;
    bool hits;
    float distance;
  };
  // The near face is at z = 4, so a ray from z = -10 enters after 14. Distance is in world units
  // whatever the direction's length: (0, 0, 7) still gives 14, not 2. A limit of 13 stops short of
  // the face, and a ray that starts inside enters nowhere and so reports no hit.
  const Case cases[] = {
      {"straight on", Ray({0, 0, -10}, {0, 0, 1}), 100, true, 14},
      {"unnormalised direction", Ray({0.5f, -0.5f, -10}, {0, 0, 7}), 100, true, 14},
      {"slanted, through a side face", Ray({-10, 0, 5}, {1, 0, 0}), 100, true, 9},
      {"passes beside", Ray({1.5f, 0, -10}, {0, 0, 1}), 100, false, 0},
      {"too short", Ray({0, 0, -10}, {0, 0, 1}), 13, false, 0},
      {"points away", Ray({0, 0, -10}, {0, 0, -1}), 100, false, 0},
      {"starts inside", Ray({0, 0, 5}, {0, 0, 1}), 100, false, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    EXPECT_EQ(box.Raycast(c.ray, hit, c.maxDistance), c.hits) << c.what;
    // A miss has no distance or point to compare, so the checks below are for hits.
    if (!c.hits) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
    ExpectNear(hit.point, c.ray.GetPoint(c.distance));
    EXPECT_EQ(hit.collider, &box);
  }

  go.transform().SetLocalEulerAngles({0, 45, 0});  // a corner now faces the ray
  RaycastHit hit;
  ASSERT_TRUE(box.Raycast(Ray({0, 0, -10}, {0, 0, 1}), hit));
  // Turned by 45 degrees, the box reaches half its diagonal towards the ray: sqrt(1 + 1) from its
  // centre, which is 15 away from the ray's start.
  EXPECT_NEAR(hit.distance, 15 - std::sqrt(2.f), 1e-4f);
}

TEST(Physics, RaycastFindsTheNearestShownVolume) {
  Engine engine;
  auto place = [](const char* name, float z) -> BoxCollider& {
    GameObject& go = GameObject::Create(name);
    go.transform().SetLocalPosition({0, 0, z});
    return go.AddComponent<BoxCollider>();
  };
  // The farthest box is made first, so taking the first hit in creation order would give the wrong
  // answer.
  place("far", 8);
  BoxCollider& near = place("near", 4);
  BoxCollider& hidden = place("hidden", 2);
  // Hidden at z = 2, this box stands in front of "near"; if hidden volumes were still tested, the
  // second ray below would find it.
  hidden.gameObject().SetActive(false);
  BoxCollider& trigger = place("trigger", 1);
  trigger.isTrigger = true;

  RaycastHit hit;
  Ray ray({0, 0, -10}, {0, 0, 1});
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.collider, &trigger);
  // With the last argument false the ray passes through the trigger at z = 1 and goes on to the
  // plain box at z = 4.
  ASSERT_TRUE(Physics::Raycast(ray, hit, 100, false));
  EXPECT_EQ(hit.collider, &near);
  EXPECT_FALSE(Physics::Raycast(Ray({5, 5, -10}, {0, 0, 1}), hit));
}

// Writes one line per notification: the hearer's own name, the event, then the tag it was handed,
// as in "fox enter Player". It keeps a reference to the caller's list, so several components can
// write into the same one in the order they are called.
class TriggerLog : public Component, public TriggerReceiver {
 public:
  explicit TriggerLog(std::vector<std::string>& log) : log_(log) {}
  void OnTriggerEnter(const std::string& tag) override { Add("enter", tag); }
  void OnTriggerStay(const std::string& tag) override { Add("stay", tag); }
  void OnTriggerExit(const std::string& tag) override { Add("exit", tag); }

 private:
  void Add(const char* what, const std::string& tag) {
    log_.push_back(gameObject().name() + " " + what + " " + tag);
  }
  std::vector<std::string>& log_;
};

// Member order counts here: the objects are created by their initialisers, so the engine has to be
// declared above them. The fox's trigger reaches 2 from its centre and the player's default box
// 0.5, so along x the two meet when their centres are at most 2.5 apart.
struct TriggerScene {
  Physics physics;
  Engine engine;
  std::vector<std::string> log;
  GameObject& fox = GameObject::Create("fox");
  GameObject& player = GameObject::Create("player");
  GameObject& stone = GameObject::Create("stone");

  TriggerScene() {
    engine.AddService(physics);
    auto& volume = fox.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {4, 4, 4};
    fox.AddComponent<TriggerLog>(log);
    fox.SetTag("Critter");
    player.SetTag("Player");
    player.AddComponent<BoxCollider>();
    player.AddComponent<TriggerLog>(log);
    player.transform().SetPosition({-10, 0, 0});
    stone.AddComponent<BoxCollider>();  // a plain volume, never near the fox
    stone.transform().SetPosition({30, 0, 0});
  }
  // Clears the list first and returns a copy, so a result holds the lines of this one frame, and
  // an empty result means that nobody was notified.
  std::vector<std::string> Frame() {
    log.clear();
    engine.Frame(0.02f);
    return log;
  }
};

using Lines = std::vector<std::string>;

TEST(Physics, TriggersHearEnterStayAndExitWithTheOtherObjectsTag) {
  TriggerScene s;
  EXPECT_EQ(s.Frame(), Lines{});
  // The player's near face is now at -2.4 + 0.5 = -1.9, just past the trigger's face at -2.
  s.player.transform().SetPosition({-2.4f, 0, 0});  // the two boxes now overlap
  EXPECT_EQ(s.Frame(), (Lines{"fox enter Player", "player enter Critter"}));
  EXPECT_EQ(s.Frame(), (Lines{"fox stay Player", "player stay Critter"}));
  s.player.transform().SetPosition({1, 0, 0});
  EXPECT_EQ(s.Frame(), (Lines{"fox stay Player", "player stay Critter"}));
  s.player.transform().SetPosition({2.5f, 0, 0});  // touching the face still counts
  EXPECT_EQ(s.Frame(), (Lines{"fox stay Player", "player stay Critter"}));
  // The gap is now 3.6 - 0.5 - 2 = 1.1. The exit is told once, and the frame after it is silent.
  s.player.transform().SetPosition({3.6f, 0, 0});
  EXPECT_EQ(s.Frame(), (Lines{"fox exit Player", "player exit Critter"}));
  EXPECT_EQ(s.Frame(), Lines{});
}

TEST(Physics, EveryTagIsReportedAsItIsAndPlainVolumesNeverNotify) {
  TriggerScene s;
  s.stone.transform().SetPosition({0, 1, 0});
  s.stone.SetTag("Untagged");
  // The stone has no TriggerLog, so the fox's line stands alone. "Untagged" is passed on like
  // another tag, not treated as missing.
  EXPECT_EQ(s.Frame(), (Lines{"fox enter Untagged"}));
  s.player.transform().SetPosition({30, 0, 0});
  s.stone.transform().SetPosition({30, 0, 0});  // two plain volumes on top of each other
  // The player does carry a TriggerLog, so its silence while it overlaps the stone shows that two
  // plain volumes do not notify.
  EXPECT_EQ(s.Frame(), (Lines{"fox exit Untagged"}));
}

TEST(Physics, AVolumeThatGoesAwayLeavesTheTrigger) {
  TriggerScene s;
  s.player.transform().SetPosition({0, 0, 0});
  s.Frame();
  s.player.SetActive(false);
  // The hidden player is not told; the fox hears the exit.
  EXPECT_EQ(s.Frame(), (Lines{"fox exit Player"}));
  s.player.SetActive(true);
  // Coming back counts as a new meeting: enter again for both sides, not stay.
  EXPECT_EQ(s.Frame(), (Lines{"fox enter Player", "player enter Critter"}));
  Destroy(s.player);  // from then on it counts as gone, and is not told either
  EXPECT_EQ(s.Frame(), (Lines{"fox exit Player"}));
  EXPECT_EQ(s.Frame(), Lines{});
}

TEST(Area2D, ClosestPointIsThePointInsideAndTheNearestOutlinePointOutside) {
  Engine engine;
  GameObject& limits = GameObject::Create("limits");
  limits.transform().SetLocalPosition({100, 50, 3});
  limits.transform().SetLocalScale({2, 2, 1});
  auto& area = limits.AddComponent<Area2D>();
  // An L: the square (0,0)-(10,10) without its top-right quarter, in the object's own units.
  area.points = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};

  Bounds b = area.bounds();
  ExpectNear(b.min(), {100, 50, 3});
  ExpectNear(b.max(), {120, 70, 3});

  struct Case {
    const char* what;
    Vector2 p, closest;
  };
  // In world units the L spans (100, 50) to (120, 70), with the notch from x = 110 and y = 60
  // upwards. From (112, 68) the upper arm is 2 away and the lower one 8, so x snaps to 110; from
  // (118, 62) it is the other way round and y snaps to 60.
  const Case cases[] = {
      {"inside", {104, 54}, {104, 54}},
      {"on an edge", {100, 60}, {100, 60}},
      {"left of the area", {90, 60}, {100, 60}},
      {"below and left: a corner", {95, 40}, {100, 50}},
      {"in the notch, nearer the upper arm", {112, 68}, {110, 68}},
      {"in the notch, nearer the lower arm", {118, 62}, {118, 60}},
      {"above the notch", {115, 80}, {110, 70}},
  };
  for (const Case& c : cases) {
    Vector2 got = area.ClosestPoint(c.p);
    EXPECT_NEAR(got.x, c.closest.x, 1e-3f) << c.what;
    EXPECT_NEAR(got.y, c.closest.y, 1e-3f) << c.what;
  }
  // This point is inside the bounds but in the notch, so testing the bounds alone would wrongly
  // accept it.
  EXPECT_FALSE(area.OverlapPoint({115, 65}));
  EXPECT_TRUE(area.OverlapPoint({115, 55}));

  // The box replaces the L: 4 by 2 around the object's origin, doubled by the scale to x 96 to 104
  // and y 48 to 52. Its lower left corner is nearest to (0, 0).
  area.SetBox({0, 0}, {4, 2});
  Vector2 got = area.ClosestPoint({0, 0});
  EXPECT_NEAR(got.x, 96, 1e-3f);
  EXPECT_NEAR(got.y, 48, 1e-3f);
}

}  // namespace
}  // namespace camins
