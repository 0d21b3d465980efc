// The order in which one frame runs updates, routines, drawing and destroys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"

namespace camins {
namespace {

using Trace = std::vector<std::string>;

// Appends its name and the event to a trace shared by reference, so the calls of several objects
// end up in one list in the order they happened.
class Recorder : public Component {
 public:
  Recorder(Trace& trace, std::string name) : trace_(trace), name_(std::move(name)) {}
  void Start() override { trace_.push_back(name_ + ".Start"); }
  void Update() override { trace_.push_back(name_ + ".Update"); }
  void OnDestroy() override { trace_.push_back(name_ + ".OnDestroy"); }

  // The entry is written after the wait, so it marks the moment the routine resumes and not the
  // moment it starts.
  Routine WaitOneFrame() {
    co_await NextFrame();
    trace_.push_back(name_ + ".resumed");
  }
  Routine WaitEndOfFrame() {
    co_await EndOfFrame();
    trace_.push_back(name_ + ".endOfFrame");
  }

 private:
  Trace& trace_;
  std::string name_;
};

// Registered as a service, it marks the point within the frame at which drawing happens.
class DrawProbe : public FrameService {
 public:
  explicit DrawProbe(Trace& t) : trace_(t) {}
  void Draw(Engine&) override { trace_.push_back("draw"); }

 private:
  Trace& trace_;
};

TEST(FrameOrder, RoutinesResumeAfterEveryUpdateAndEndOfFrameAfterDrawing) {
  Trace trace;  // outlives the engine, whose teardown still calls OnDestroy
  Engine engine;
  DrawProbe probe(trace);
  engine.AddService(probe);
  auto& a = GameObject::Create("a").AddComponent<Recorder>(trace, "a");
  GameObject::Create("b").AddComponent<Recorder>(trace, "b");

  // The first frame uses up both Start calls. Clearing the trace afterwards leaves only the
  // entries of the single frame under test.
  engine.Frame(0.1f);
  a.StartCoroutine(a.WaitOneFrame());
  a.StartCoroutine(a.WaitEndOfFrame());
  trace.clear();
  engine.Frame(0.1f);
  // b.Update comes before a.resumed although the routine belongs to a: routines wait for the
  // updates of all objects, not just their own.
  EXPECT_EQ(trace, (Trace{"a.Update", "b.Update", "a.resumed", "draw", "a.endOfFrame"}));
}

TEST(FrameOrder, ARoutineWaitingOneFrameStartedInUpdateResumesNextFrame) {
  Trace trace;  // outlives the engine, whose teardown still calls OnDestroy
  Engine engine;
  auto& a = GameObject::Create("a").AddComponent<Recorder>(trace, "a");
  engine.Frame(0.1f);
  a.StartCoroutine(a.WaitOneFrame());
  // The routine was started between frames and resumes during this one. The trace is then cleared,
  // so the last frame shows that it does not resume a second time.
  engine.Frame(0.1f);
  trace.clear();
  engine.Frame(0.1f);
  EXPECT_EQ(trace, (Trace{"a.Update"}));
}

class Waiter : public Component {
 public:
  // Zero means still waiting, and the test's loop runs until this changes.
  std::uint64_t resumedFrame = 0;
  Routine WaitASecond() {
    co_await Seconds(1);
    resumedFrame = Time::frameCount();
  }
};

TEST(FrameOrder, AOneSecondWaitResumesOnTheSixtiethFixedStep) {
  Engine engine;
  auto& w = GameObject::Create("w").AddComponent<Waiter>();
  engine.Frame(0.0166667f);  // frame 1: the wait starts here
  w.StartCoroutine(w.WaitASecond());
  // Sixty steps of 0.0166667 s add up to just over 1 s, while 59 reach only about 0.983 s. Counted
  // from frame 1, the wait ends in frame 61; the bound of 70 stops the loop if it never does.
  for (int i = 0; i < 70 && !w.resumedFrame; ++i) engine.Frame(0.0166667f);
  EXPECT_EQ(w.resumedFrame, 61u);
}

TEST(FrameOrder, DestroyTakesEffectAtTheEndOfTheFrame) {
  Trace trace;  // outlives the engine, whose teardown still calls OnDestroy
  Engine engine;
  GameObject& go = GameObject::Create("a");
  auto& rec = go.AddComponent<Recorder>(trace, "a");
  GameObject& child = GameObject::Create("child", &go);
  // After the second frame the references go, child and rec refer to destroyed objects, so the
  // checks use weak handles, which then read as false. The child and the component are watched
  // too, because they must go together with the object.
  WeakRef<GameObject> handle = go.Weak();
  WeakRef<GameObject> childHandle = child.Weak();
  WeakRef<Component> recHandle = rec.Weak();
  engine.Frame(0.1f);

  Destroy(go);
  EXPECT_TRUE(handle) << "still there until the frame ends";
  engine.Frame(0.1f);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(recHandle);
  EXPECT_EQ(trace.back(), "a.OnDestroy");
}

TEST(FrameOrder, StartRunsOnceBeforeTheFirstUpdateOfAComponentAddedLater) {
  Trace trace;  // outlives the engine, whose teardown still calls OnDestroy
  Engine engine;
  GameObject& go = GameObject::Create("a");
  engine.Frame(0.1f);
  // The object has already been through a frame, so Start must depend on the component's age and
  // not on that of its object.
  go.AddComponent<Recorder>(trace, "a");
  engine.Frame(0.1f);
  engine.Frame(0.1f);
  EXPECT_EQ(trace, (Trace{"a.Start", "a.Update", "a.Update"}));
}

class Ordered : public Recorder {
 public:
  using Recorder::Recorder;
  int ExecutionOrder() const override { return -10; }
};

TEST(FrameOrder, ALowerExecutionOrderUpdatesFirst) {
  Trace trace;  // outlives the engine, whose teardown still calls OnDestroy
  Engine engine;
  // The object that should update last is created first, so creation order alone would give the
  // opposite result.
  GameObject::Create("late").AddComponent<Recorder>(trace, "late");
  GameObject::Create("early").AddComponent<Ordered>(trace, "early");
  engine.Frame(0.1f);
  trace.clear();
  engine.Frame(0.1f);
  EXPECT_EQ(trace, (Trace{"early.Update", "late.Update"}));
}

}  // namespace
}  // namespace camins
