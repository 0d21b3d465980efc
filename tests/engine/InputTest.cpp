// Touches, the pointer, axes and the over-widget test, fed through the raw-event path that the
// back end and the automation driver share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/GameError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace camins {
namespace {

// What the game's components see of the touches in their Update.
class TouchReader : public Component {
 public:
  // The list is copied while the frame runs, so a test can check after engine.Frame what a
  // component's Update was given.
  void Update() override { seen = Input::Current().touches(); }
  std::vector<Touch> seen;
};

// `id` is the small number that the input hands out, not the raw finger id of the injected event:
// raw fingers 11 and 22 are expected as 0 and 1.
void ExpectTouch(const Touch& t, int id, TouchPhase phase, Vector2 at, Vector2 delta) {
  EXPECT_EQ(t.fingerId, id);
  EXPECT_EQ(t.phase, phase);
  EXPECT_EQ(t.position, at) << t.position.x << "," << t.position.y;
  EXPECT_EQ(t.deltaPosition, delta) << t.deltaPosition.x << "," << t.deltaPosition.y;
}

TEST(Input, TwoFingersGiveTwoTouchesWithTheirOwnDeltas) {
  Input input;
  Engine engine;
  engine.AddService(input);
  auto& reader = GameObject::Create("reader").AddComponent<TouchReader>();

  input.InjectFingerDown(11, {100, 100});
  input.InjectFingerDown(22, {300, 200});
  engine.Frame(0.02f);
  ASSERT_EQ(reader.seen.size(), 2u);
  ExpectTouch(reader.seen[0], 0, TouchPhase::Began, {100, 100}, {0, 0});
  ExpectTouch(reader.seen[1], 1, TouchPhase::Began, {300, 200}, {0, 0});

  // A delta spans the whole frame, not the last event: finger 11 goes from (100, 100) through
  // (105, 100) to (110, 95), which gives (10, -5).
  input.InjectFingerMove(11, {105, 100});
  input.InjectFingerMove(11, {110, 95});  // several moves in one frame add up
  input.InjectFingerMove(22, {280, 230});
  engine.Frame(0.02f);
  ASSERT_EQ(reader.seen.size(), 2u);
  ExpectTouch(reader.seen[0], 0, TouchPhase::Moved, {110, 95}, {10, -5});
  ExpectTouch(reader.seen[1], 1, TouchPhase::Moved, {280, 230}, {-20, 30});

  // The lift carries a position of its own, so the ended touch still reports the last stretch, 112
  // - 110 = 2. It stays listed for this one frame, while the finger without events turns
  // Stationary.
  input.InjectFingerUp(11, {112, 95});
  engine.Frame(0.02f);
  ASSERT_EQ(reader.seen.size(), 2u);
  ExpectTouch(reader.seen[0], 0, TouchPhase::Ended, {112, 95}, {2, 0});
  ExpectTouch(reader.seen[1], 1, TouchPhase::Stationary, {280, 230}, {0, 0});

  // The lifted finger is gone; a new finger takes the free id and comes after the one still down.
  input.InjectFingerDown(33, {500, 500});
  engine.Frame(0.02f);
  ASSERT_EQ(input.touchCount(), 2);
  // The list keeps the order of arrival, not of ids: index 0 now holds id 1. Code that follows one
  // finger has to compare fingerId, not the index.
  ExpectTouch(input.GetTouch(0), 1, TouchPhase::Stationary, {280, 230}, {0, 0});
  ExpectTouch(input.GetTouch(1), 0, TouchPhase::Began, {500, 500}, {0, 0});
  EXPECT_EQ(input.mousePosition(), (Vector2{280, 230}));  // the first touch
}

// All four events wait before the first Step. The move folds into the press, so Began already
// stands at (55, 60), but the lift is held for the next Step and the second press for the one
// after. Merging them all would hide the tap from code that looks once a frame.
TEST(Input, ATapFasterThanAFrameIsDownInOneFrameAndLiftedInTheNext) {
  Input input;
  input.InjectFingerDown(7, {50, 60});
  input.InjectFingerMove(7, {55, 60});
  input.InjectFingerUp(7, {58, 61});
  input.InjectFingerDown(7, {400, 400});  // the same finger again, before any frame

  std::vector<std::pair<TouchPhase, Vector2>> frames;
  for (int i = 0; i < 4; ++i) {
    input.Step();
    ASSERT_EQ(input.touchCount(), 1) << "frame " << i;
    frames.push_back({input.GetTouch(0).phase, input.GetTouch(0).position});
  }
  EXPECT_EQ(frames[0], (std::pair{TouchPhase::Began, Vector2{55, 60}}));
  EXPECT_EQ(frames[1], (std::pair{TouchPhase::Ended, Vector2{58, 61}}));
  EXPECT_EQ(frames[2], (std::pair{TouchPhase::Began, Vector2{400, 400}}));
  EXPECT_EQ(frames[3], (std::pair{TouchPhase::Stationary, Vector2{400, 400}}));
  EXPECT_TRUE(input.Busy());  // a finger is still down
}

TEST(Input, TheMouseIsAFingerWhileItsButtonIsDown) {
  Input input;
  // Without a button the mouse moves only the pointer and makes no touch; the press below turns it
  // into touch 0.
  input.InjectMouseMove({10, 20});
  input.Step();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.mousePosition(), (Vector2{10, 20}));

  input.InjectMouseButton(true, {10, 20});
  input.Step();
  ASSERT_EQ(input.touchCount(), 1);
  ExpectTouch(input.GetTouch(0), 0, TouchPhase::Began, {10, 20}, {0, 0});

  input.InjectMouseMove({40, 60});
  input.Step();
  ExpectTouch(input.GetTouch(0), 0, TouchPhase::Moved, {40, 60}, {30, 40});
  EXPECT_EQ(input.mousePosition(), (Vector2{40, 60}));

  input.InjectMouseButton(false, {40, 60});
  input.Step();
  ExpectTouch(input.GetTouch(0), 0, TouchPhase::Ended, {40, 60}, {0, 0});
  // The ended touch leaves the list in this step, and with the button up the move again reaches
  // only the pointer.
  input.InjectMouseMove({70, 80});
  input.Step();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.mousePosition(), (Vector2{70, 80}));
  EXPECT_FALSE(input.Busy());
}

TEST(Input, CancellingEndsEveryFingerAndReleasesTheKeys) {
  Input input;
  input.InjectFingerDown(1, {1, 1});
  input.InjectKey(Key::Right, true);
  input.Step();
  // Finger 1 was already shown by a frame, so the next Step reports it Cancelled. The press of
  // finger 2 is still queued: it gets its Began first and its Cancelled one Step later, so no
  // touch ends without having begun.
  input.InjectFingerDown(2, {2, 2});  // not yet seen by a frame
  input.CancelAll();
  // The key is released inside CancelAll itself; the axis reads 0 before another Step runs.
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
  input.Step();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Cancelled);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
  input.Step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Cancelled);
  input.Step();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, AxesFollowTheArrowKeysWasdAndTheWheel) {
  struct Case {
    std::vector<Key> held;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{Key::Right}, 1, 0},
      {{Key::A}, -1, 0},
      {{Key::Left, Key::D}, 0, 0},
      {{Key::Up, Key::W}, 0, 1},
      {{Key::S, Key::Right}, 1, -1},
  };
  // A fresh Input for each case keeps held keys from leaking into the next. Opposite keys cancel
  // out, Left and D giving -1 + 1 = 0, while two keys for the same direction still give 1, not 2.
  for (const Case& c : cases) {
    Input input;
    for (Key k : c.held) input.InjectKey(k, true);
    input.Step();
    EXPECT_EQ(input.GetAxis("Horizontal"), c.horizontal);
    EXPECT_EQ(input.GetAxis("Vertical"), c.vertical);
  }

  // Unlike a fast tap, a key pressed and released before the Step leaves no trace on the axis.
  // Wheel turns add up, 1 + 0.5 = 1.5, and count for one Step only.
  Input input;
  input.InjectKey(Key::D, true);
  input.InjectKey(Key::D, false);
  input.InjectWheel(1);
  input.InjectWheel(0.5f);
  input.Step();
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
  EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 1.5f);
  input.Step();
  EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0);
  EXPECT_THROW(input.GetAxis("Jump"), ArgumentError);
}

TEST(Input, TheOverWidgetTestAnswersPerFinger) {
  Input input;
  input.InjectFingerDown(1, {100, 50});
  input.InjectFingerDown(2, {600, 50});
  input.Step();
  EXPECT_FALSE(input.IsPointerOverWidget(0));  // no widget toolkit yet

  input.SetWidgetHitTest([](Vector2 p) { return p.x < 200; });  // a side panel
  EXPECT_TRUE(input.IsPointerOverWidget(input.GetTouch(0).fingerId));
  EXPECT_FALSE(input.IsPointerOverWidget(input.GetTouch(1).fingerId));
  EXPECT_FALSE(input.IsPointerOverWidget(5));  // no such finger
  EXPECT_TRUE(input.IsPointerOverWidget(-1));  // the pointer: the first touch

  // The answer follows where the finger is now, not where it went down: x = 300 lies outside the
  // panel that ends at 200.
  input.InjectFingerMove(1, {300, 50});
  input.Step();
  EXPECT_FALSE(input.IsPointerOverWidget(0));
}

}  // namespace
}  // namespace camins
