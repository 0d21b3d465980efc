// Map critters through real physics steps: the fox watching the traveller walk past, the
// big-foot rising and sinking with one tween at a time, and the keyboard-driven test figure.
#include <gtest/gtest.h>

#include "TravellerMap.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "navigation/BigFootBehaviour.h"
#include "navigation/FoxBehaviour.h"
#include "navigation/TestCharacterController.h"

namespace camins {
namespace {

using testing::TravellerMap;

BoxCollider& Volume(GameObject& o, Vector3 size, bool trigger) {
  auto& box = o.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  return box;
}

TEST(FoxBehaviour, IsExcitedWhileTheTravellerPassesAndLooksRightOnceItIsPast) {
  Physics physics;
  TravellerMap map;
  map.engine.AddService(physics);
  QuizPointUI& a = map.Point(1, {0, 0});
  QuizPointUI& b = map.Point(2, {40, 0});
  TravellerMap::Link(a, b);
  map.traveller.minSpeed = map.traveller.maxSpeed = 8;  // one unit per frame along y = −1
  BoxCollider& body = Volume(map.player, {1, 1, 1}, false);

  GameObject& foxObject = GameObject::Create("Fox");
  foxObject.transform().SetPosition({20, -1, 0});
  BoxCollider& area = Volume(foxObject, {10, 10, 10}, true);
  Animator& foxAnim = foxObject.AddComponent<Animator>();
  auto& fox = foxObject.AddComponent<FoxBehaviour>();
  fox.lookAtTarget = map.player.Weak();

  // A second fox looks at a point straight above it.
  GameObject& above = GameObject::Create("Above");
  above.transform().SetPosition({-50, 30, 0});
  GameObject& other = GameObject::Create("OtherFox");
  other.transform().SetPosition({-50, 0, 0});
  Animator& otherAnim = other.AddComponent<Animator>();
  otherAnim.SetBool("LookRight", true);
  other.AddComponent<FoxBehaviour>().lookAtTarget = above.Weak();

  GameObject& stone = GameObject::Create("Stone");
  Volume(stone, {1, 1, 1}, false);
  stone.transform().SetPosition({100, 0, 0});

  map.Frame();
  EXPECT_FALSE(otherAnim.GetBool("LookRight"));
  // Anything that is not the traveller is ignored.
  stone.transform().SetPosition({21, -1, 0});
  map.Frames(2);
  EXPECT_FALSE(foxAnim.GetBool("Excited"));
  EXPECT_FALSE(foxAnim.GetBool("LookRight"));
  stone.transform().SetPosition({100, 0, 0});

  map.traveller.SetPosition(a, false);
  map.traveller.Move(b);
  int framesInside = 0, framesRight = 0;
  for (int i = 0; i < 100 && map.traveller.isTraveling(); ++i) {
    // The physics step sees where the traveller is before the frame's walking step.
    float x = map.traveller.Position().x;
    bool inside = area.bounds().Intersects(body.bounds());
    map.Frame();
    EXPECT_EQ(foxAnim.GetBool("Excited"), inside) << "at x = " << x;
    EXPECT_EQ(foxAnim.GetBool("LookRight"), x > 20) << "at x = " << x;
    framesInside += inside;
    framesRight += inside && x > 20;
  }
  EXPECT_EQ(framesInside, 11);  // x = 15 … 25
  EXPECT_EQ(framesRight, 5);    // x = 21 … 25; at 20 exactly it still looks left
  map.Frames(2);
  EXPECT_FALSE(foxAnim.GetBool("Excited"));
  EXPECT_TRUE(foxAnim.GetBool("LookRight"));  // outside the volume nothing updates it
}

struct BigFootScene {
  Physics physics;
  Engine engine;
  GameObject& bigFoot = GameObject::Create("BigFoot");
  GameObject& sprite = GameObject::Create("Sprite", &bigFoot);
  GameObject& player = GameObject::Create("Player");
  GameObject& stone = GameObject::Create("Stone");

  BigFootScene() {
    engine.AddService(physics);
    bigFoot.transform().SetPosition({0, 5, 0});
    Volume(bigFoot, {4, 4, 4}, true);
    bigFoot.AddComponent<BigFootBehaviour>().bigfootSprite = sprite.Weak();
    player.SetTag("Player");
    Volume(player, {1, 1, 1}, false);
    Volume(stone, {1, 1, 1}, false);
    Leave(player);
    Leave(stone);
  }
  void Enter(GameObject& o) { o.transform().SetPosition({0, 5, 0}); }
  void Leave(GameObject& o) { o.transform().SetPosition({-20, 5, 0}); }
  void Frame() { engine.Frame(0.125f); }
  float Y() const { return sprite.transform().localPosition().y; }
  std::size_t Tweens() { return engine.tweens().ActiveCount(); }
};

TEST(BigFootBehaviour, ANewerRiseOrSinkReplacesTheOneUnderWay) {
  BigFootScene s;
  // It sinks at start, with the quintic in-out curve over one second.
  for (int i = 0; i < 4; ++i) s.Frame();
  EXPECT_NEAR(s.Y(), -0.975f, 1e-5f);
  for (int i = 0; i < 4; ++i) s.Frame();
  EXPECT_FLOAT_EQ(s.Y(), -1.95f);
  EXPECT_EQ(s.Tweens(), 0u);

  s.Enter(s.stone);
  s.Frame();
  EXPECT_EQ(s.Tweens(), 0u);
  s.Leave(s.stone);

  s.Enter(s.player);
  for (int i = 0; i < 3; ++i) s.Frame();
  EXPECT_GT(s.Y(), -1.95f);
  s.Leave(s.player);
  s.Frame();
  EXPECT_EQ(s.Tweens(), 1u);  // the sink alone
  float y = s.Y();
  for (int i = 1; i < 8; ++i) {
    s.Frame();
    EXPECT_LE(s.Y(), y) << "frame " << i << " of the sink";
    y = s.Y();
  }
  EXPECT_FLOAT_EQ(s.Y(), -1.95f);
  EXPECT_EQ(s.Tweens(), 0u);

  // In and straight out again: the rise gives way to the sink at once.
  s.Enter(s.player);
  s.Frame();
  s.Leave(s.player);
  s.Frame();
  EXPECT_EQ(s.Tweens(), 1u);
  for (int i = 0; i < 7; ++i) s.Frame();
  EXPECT_FLOAT_EQ(s.Y(), -1.95f);

  s.Enter(s.player);  // and staying: fully up after one second
  for (int i = 0; i < 8; ++i) s.Frame();
  EXPECT_FLOAT_EQ(s.Y(), 0);
}

TEST(TestCharacterController, FollowsTheAxesAndTurnsToTheWayItWalks) {
  Input input;
  Engine engine;
  engine.AddService(input);
  GameObject& figure = GameObject::Create("TestFigure");
  Animator& anim = figure.AddComponent<Animator>();
  auto& character = figure.AddComponent<TestCharacterController>();
  character.speed = 2;
  auto frame = [&] { engine.Frame(0.125f); };
  auto facing = [&] { return figure.transform().forward().z; };  // 1 left, −1 right
  auto at = [&] { return figure.transform().position(); };

  frame();
  EXPECT_FALSE(anim.GetBool("Moving"));
  input.InjectKey(Key::Right, true);
  frame();
  EXPECT_EQ(at(), Vector3(0.25f, 0, 0));
  EXPECT_TRUE(anim.GetBool("Moving"));
  EXPECT_FALSE(character.left);
  EXPECT_GT(facing(), -1 + 1e-3f);
  frame();
  frame();
  EXPECT_NEAR(facing(), -1, 1e-5f);

  input.InjectKey(Key::Right, false);
  input.InjectKey(Key::W, true);
  frame();
  EXPECT_EQ(at(), Vector3(0.75f, 0.25f, 0));
  EXPECT_FALSE(character.left);  // walking up keeps the facing

  input.InjectKey(Key::W, false);
  input.InjectWheel(2);
  frame();
  EXPECT_EQ(at(), Vector3(0.75f, 0.25f, 0.5f));
  EXPECT_TRUE(anim.GetBool("Moving"));
  frame();
  EXPECT_FALSE(anim.GetBool("Moving"));
  EXPECT_EQ(at(), Vector3(0.75f, 0.25f, 0.5f));

  input.InjectKey(Key::A, true);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_TRUE(character.left);
  EXPECT_NEAR(facing(), 1, 1e-5f);
  EXPECT_EQ(at(), Vector3(0, 0.25f, 0.5f));
}

}  // namespace
}  // namespace camins
