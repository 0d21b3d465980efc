// When the frame loop may sleep: a still screen needs no frames; a tap, a tween, a routine, a
// particle effect or a shaking label each keep it drawing, and a timed wait says when to wake.
#include <gtest/gtest.h>

#include "engine/DrawingFixture.h"
#include "engine/animation/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/text/Text.h"
#include "engine/text/TextJitter.h"

namespace camins {
namespace {

class Idle : public test::DrawingTest {
 protected:
  Idle() { engine.AddService(input); }
  // Frames of a still scene that still wanted to draw.
  int BusyFrames(int n) {
    int busy = 0;
    for (int i = 0; i < n; ++i) {
      engine.Frame(1 / 60.f);
      busy += engine.NeedsFrame();
    }
    return busy;
  }
  Input input;
};

class Waits : public Component {
 public:
  bool done = false;
  Routine Later() {
    co_await Seconds(2);
    done = true;
  }
};

TEST_F(Idle, AStillScreenSleepsAndATapWakesItAtOnce) {
  GameObject& label = GameObject::Create("Title");
  label.AddComponent<Text>().text = "Camins";
  Frames(2);
  EXPECT_EQ(BusyFrames(120), 0) << "nothing moves, nothing is drawn";
  input.InjectFingerDown(0, {100, 100});
  EXPECT_TRUE(engine.NeedsFrame());
  Frames(1);
  input.InjectFingerUp(0, {100, 100});
  Frames(3);
  EXPECT_FALSE(engine.NeedsFrame());
}

TEST_F(Idle, HiddenPanelsWaitingToStartDoNotKeepItAwake) {
  // A screen's closed panels hold components that start only when the panel opens.
  GameObject& panel = GameObject::Create("Panel");
  panel.AddComponent<Text>().text = "Vols tornar al mapa?";
  panel.SetActive(false);
  Frames(2);
  EXPECT_EQ(BusyFrames(60), 0);
  panel.SetActive(true);
  EXPECT_TRUE(engine.NeedsFrame()) << "an opened panel starts in the next frame";
  Frames(1);
  EXPECT_EQ(BusyFrames(10), 0);
}

class Starts : public Component {
 public:
  bool started = false;
  void Start() override { started = true; }
};

// Screens keep switched-off widgets and controls around; one of them must not keep a still
// screen drawing, and switching it on must.
TEST_F(Idle, ADisabledComponentWaitingToStartLetsTheScreenSleep) {
  auto& c = GameObject::Create("Switch").AddComponent<Starts>();
  c.SetEnabled(false);
  Frames(2);
  EXPECT_EQ(BusyFrames(30), 0);
  EXPECT_FALSE(c.started);
  c.SetEnabled(true);
  EXPECT_TRUE(engine.NeedsFrame());
  Frames(1);
  EXPECT_TRUE(c.started);
  EXPECT_FALSE(engine.NeedsFrame());
}

TEST_F(Idle, MotionKeepsTheLoopDrawing) {
  GameObject& go = GameObject::Create("Thing");
  Frames(2);
  TweenScale(go.transform(), {2, 2, 2}, 0.5f);
  EXPECT_EQ(BusyFrames(20), 20);
  EXPECT_EQ(BusyFrames(30), 9) << "until the tween ends, half a second after it began";

  auto& jitter = go.AddComponent<TextJitter>();
  jitter.strength = 5;
  EXPECT_EQ(BusyFrames(10), 10) << "a shaking time label counts as animating";
  jitter.strength = 0;
  EXPECT_EQ(BusyFrames(10), 0);
}

TEST_F(Idle, ATimedWaitSleepsAndSaysWhenToWake) {
  auto& w = GameObject::Create("Waiter").AddComponent<Waits>();
  Frames(1);
  w.StartCoroutine(w.Later());
  Frames(1);
  EXPECT_FALSE(engine.NeedsFrame());
  EXPECT_NEAR(engine.SecondsToNextWake(), 2 - 1 / 60.f, 1e-3);
}

}  // namespace
}  // namespace camins
