// Easings, tweens, easing curves, animation parameters and random draws.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Ease.h"
#include "engine/animation/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"

namespace camins {
namespace {

TEST(Ease, ValuesAtStartMiddleAndEnd) {
  struct Case {
    Ease ease;
    float atHalf;
  } cases[] = {
      {Ease::Linear, 0.5f},     {Ease::InOutSine, 0.5f}, {Ease::OutSine, std::sin(3.14159265f / 4)},
      {Ease::InOutQuint, 0.5f}, {Ease::Default, 0.75f},
  };
  // The ends are held to a tighter tolerance than the middle, because a tween must start and land
  // exactly on its values.
  for (const Case& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, 0), 0, 1e-6) << static_cast<int>(c.ease);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-4) << static_cast<int>(c.ease);
    EXPECT_NEAR(EaseValue(c.ease, 1), 1, 1e-6) << static_cast<int>(c.ease);
  }
  // Both curves give 0.5 at half time, so only a point off the middle tells them apart: at a
  // quarter the quintic has covered about 0.016 and the sine about 0.146.
  EXPECT_LT(EaseValue(Ease::InOutQuint, 0.25f), EaseValue(Ease::InOutSine, 0.25f));
}

TEST(Tween, MovesOverItsDurationThenCompletes) {
  Engine engine;
  GameObject& go = GameObject::Create("frame");
  bool done = false;
  TweenId id = TweenLocalMoveAxis(go.transform(), Axis::X, -100, 0.5f, Ease::Linear);
  engine.tweens().OnComplete(id, [&] { done = true; });
  // Two frames of 0.25 add up to exactly 0.5 in binary floating point, so the second one ends the
  // tween.
  engine.Frame(0.25f);
  EXPECT_NEAR(go.transform().localPosition().x, -50, 1e-3);
  engine.Frame(0.25f);
  EXPECT_NEAR(go.transform().localPosition().x, -100, 1e-3);
  EXPECT_TRUE(done);
  EXPECT_FALSE(engine.tweens().IsActive(id));
}

TEST(Tween, RotationTakesTheShorterWayAndTweensDieWithTheirObject) {
  Engine engine;
  GameObject& actor = GameObject::Create("actor");
  actor.transform().SetLocalEulerAngles({0, 350, 0});
  TweenRotate(actor.transform(), {0, 10, 0}, 1, Ease::Linear);
  engine.Frame(0.5f);
  // From 350 to 10 is 20 degrees through 0, so half way is 0; the long way round would be at 180.
  // DeltaAngle accepts 0 and 360 alike.
  EXPECT_NEAR(DeltaAngle(0, actor.transform().eulerAngles().y), 0, 1e-3) << "through 0, not 180";

  TweenScale(actor.transform(), {2, 2, 2}, 1);
  Destroy(actor);
  // At 0.7 of its 1 second the rotation is unfinished, as is the scaling at 0.2, so only the
  // object's destruction can bring the count to zero.
  engine.Frame(0.1f);
  engine.Frame(0.1f);
  EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST(AnimationCurve, HoldsItsEndsAndEasesBetween) {
  AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
  EXPECT_LT(c.Evaluate(0.1f), 0.1f);
  EXPECT_FLOAT_EQ(c.Evaluate(2), 1);
}

TEST(Animator, TriggersAreTakenOnceAndBoolsStay) {
  Engine engine;
  auto& anim = GameObject::Create("fox").AddComponent<Animator>();
  anim.SetBool("Moving", true);
  anim.SetTrigger("Exit");
  EXPECT_TRUE(anim.GetBool("Moving"));
  // A name that was never set reads as false.
  EXPECT_FALSE(anim.GetBool("Excited"));
  EXPECT_TRUE(anim.ConsumeTrigger("Exit"));
  EXPECT_FALSE(anim.ConsumeTrigger("Exit"));
}

TEST(Random, DrawsKeepTheirBoundsAndRepeatWithTheSeed) {
  // Whole-number draws exclude the upper bound, giving 2, 3 or 4, while float draws may reach it.
  // The fixed seed makes each run draw the same values.
  RandomGenerator rng(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = rng.Range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
    sawLow |= v == 2;
    sawHigh |= v == 4;
    float f = rng.Range(-0.5f, 0.5f);
    ASSERT_GE(f, -0.5f);
    ASSERT_LE(f, 0.5f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range returns its bound, even for whole numbers, where the upper one is otherwise
  // excluded.
  EXPECT_EQ(rng.Range(3, 3), 3);
  EXPECT_EQ(rng.Range(1.5f, 1.5f), 1.5f);

  RandomGenerator a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
}  // namespace camins
