// Routines: stopping, ending with their component, nesting, failing, and delayed calls.
#include <gtest/gtest.h>

#include "engine/base/GameError.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"

namespace camins {
namespace {

// Drives coroutines and delayed calls by hand through Engine::Frame and reads the outcome from
// plain counters. Counter's routines add different amounts to one number, so a total tells which
// parts ran: 110 means that the inner routine and then the outer one finished. Starting a routine
// runs it up to its first wait, and frames carry it on from there. The tests rely on that when
// they count steps, and LogCapture collects the errors that routines and updates throw.
class Counter : public Component {
 public:
  int steps = 0;
  int called = 0;
  Counter() {
    // Invoke, IsInvoking and CancelInvoke take a name, and this ties "Ping" to the code it runs.
    RegisterMethod("Ping", [this] { ++called; });
  }
  Routine CountForever() {
    for (;;) {
      // Counting before the wait makes the total 1 right after the start and one more for each
      // frame that resumes it.
      ++steps;
      co_await NextFrame();
    }
  }
  Routine Inner() {
    co_await NextFrame();
    steps += 10;
  }
  Routine Outer() {
    co_await Inner();
    steps += 100;
  }
  Routine Fails() {
    co_await NextFrame();
    throw GameError("the routine broke");
  }
  Routine FailsInside() {
    co_await Fails();
    steps = -1;  // never reached: the inner failure ends the outer routine too
  }
  Routine AtOnce() {
    ++steps;
    co_return;
  }
  // Each awaited routine ends without waiting: the parent must go on without growing the stack.
  Routine ManyAtOnce(int n) {
    for (int i = 0; i < n; ++i) co_await AtOnce();
    co_await Inner();  // one that waits, and ends a frame later
    steps += 1000;
  }
};

TEST(Routine, AwaitedRoutinesThatEndAtOnceRunInALoopOfAnyLength) {
  Engine engine;
  auto& c = GameObject::Create("c").AddComponent<Counter>();
  c.StartCoroutine(c.ManyAtOnce(200000));
  // No frame has run yet: all the awaited routines ended inside StartCoroutine, and the parent now
  // waits in Inner.
  EXPECT_EQ(c.steps, 200000);
  engine.Frame(0.1f);
  EXPECT_EQ(c.steps, 200000 + 10 + 1000);
}

TEST(Routine, AStoppedRoutineNeverResumes) {
  Engine engine;
  auto& c = GameObject::Create("c").AddComponent<Counter>();
  RoutineId id = c.StartCoroutine(c.CountForever());
  EXPECT_EQ(c.steps, 1) << "runs at once up to its first wait";
  engine.Frame(0.1f);
  EXPECT_EQ(c.steps, 2);
  c.StopCoroutine(id);
  engine.Frame(0.1f);
  engine.Frame(0.1f);
  EXPECT_EQ(c.steps, 2);
  EXPECT_FALSE(engine.scheduler().IsRunning(id));
}

TEST(Routine, EndsWithItsComponentAndWhenItsObjectIsHidden) {
  Engine engine;
  GameObject& go = GameObject::Create("c");
  auto& c = go.AddComponent<Counter>();
  c.StartCoroutine(c.CountForever());
  go.SetActive(false);
  engine.Frame(0.1f);
  // Hiding the object ended the routine, so the frame added nothing to the step made at the start.
  EXPECT_EQ(c.steps, 1);
  go.SetActive(true);

  auto& d = GameObject::Create("d").AddComponent<Counter>();
  d.StartCoroutine(d.CountForever());
  Destroy(d.gameObject());
  engine.Frame(0.1f);  // resumes once more, then the destroy at the end of the frame
  engine.Frame(0.1f);
  engine.Frame(0.1f);
  // Zero covers both routines: showing the first object again did not revive its routine, and the
  // second one's went with its object. The scheduler is asked because d no longer exists by now.
  EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
}

TEST(Routine, StartingOnAHiddenObjectIsRefusedWithALogLine) {
  Engine engine;
  LogCapture log;
  GameObject& go = GameObject::Create("hidden");
  auto& c = go.AddComponent<Counter>();
  go.SetActive(false);
  // The returned id tests as false, which is how a caller can tell that nothing was started.
  EXPECT_FALSE(c.StartCoroutine(c.CountForever()));
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{
                "Coroutine couldn't be started because the game object 'hidden' is inactive!"});
}

TEST(Routine, AnAwaitedRoutineRunsToItsEndFirst) {
  Engine engine;
  auto& c = GameObject::Create("c").AddComponent<Counter>();
  c.StartCoroutine(c.Outer());
  EXPECT_EQ(c.steps, 0);
  engine.Frame(0.1f);
  // One frame is enough for both: Inner adds 10 and ends, and Outer goes on in that same frame to
  // add 100.
  EXPECT_EQ(c.steps, 110);
}

TEST(Routine, AFailureIsLoggedAndEndsOnlyThatRoutine) {
  Engine engine;
  LogCapture log;
  auto& c = GameObject::Create("c").AddComponent<Counter>();
  c.StartCoroutine(c.FailsInside());
  auto& other = GameObject::Create("o").AddComponent<Counter>();
  other.StartCoroutine(other.CountForever());
  engine.Frame(0.1f);
  engine.Frame(0.1f);
  // The error passes from Fails through FailsInside and is logged once, not once per level. The
  // other object's routine keeps its pace: one step at the start and two frames make 3.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"the routine broke"});
  EXPECT_EQ(c.steps, 0);
  EXPECT_EQ(other.steps, 3);
}

TEST(Routine, DelayedCallsRunOnTimeAndCanBeCancelled) {
  Engine engine;
  auto& c = GameObject::Create("c").AddComponent<Counter>();
  c.Invoke("Ping", 0.25f);
  c.Invoke("Ping", 1.0f);
  // Three frames reach 0.3 seconds, past the first call at 0.25 but short of the second at 1.0,
  // which is still pending when it is cancelled.
  for (int i = 0; i < 3; ++i) engine.Frame(0.1f);
  EXPECT_EQ(c.called, 1);
  EXPECT_TRUE(c.IsInvoking("Ping"));
  c.CancelInvoke("Ping");
  // Ten more frames go to about 1.3 seconds, past the time at which the cancelled call would have
  // run.
  for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
  EXPECT_EQ(c.called, 1);
}

class Throws : public Component {
 public:
  int updates = 0;
  void Update() override {
    // Counts before throwing, so the total shows that Update is called again in the frame after a
    // failure.
    ++updates;
    throw ArgumentError("bad step");
  }
};

TEST(Routine, AnErrorInUpdateIsLoggedAndTheFrameGoesOn) {
  Engine engine;
  LogCapture log;
  auto& t = GameObject::Create("t").AddComponent<Throws>();
  auto& c = GameObject::Create("c").AddComponent<Counter>();
  c.Invoke("Ping", 0);
  engine.Frame(0.1f);
  engine.Frame(0.1f);
  EXPECT_EQ(t.updates, 2);
  // The failing object was created first, yet the other one's delayed call still runs, and once
  // only.
  EXPECT_EQ(c.called, 1);
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"bad step", "bad step"}));
}

}  // namespace
}  // namespace camins
