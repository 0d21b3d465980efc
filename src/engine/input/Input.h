// The pupil's input as the game reads it once per frame: touches, the pointer, keyboard axes and
// the scroll wheel. The back end and the automation driver feed it the same raw events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameService.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace camins {

// The keys behind the "Horizontal" and "Vertical" axes.
enum class Key { Left, Right, Up, Down, A, D, W, S };

class Input : public FrameService {
 public:
  // Where a raw finger event came from: a touch-screen finger, the mouse, or a scripted finger.
  using Source = std::int64_t;
  static constexpr Source kMouse = -1;

  // Answers whether a screen point lies over a widget that takes touches.
  using WidgetHitTest = std::function<bool(Vector2 screenPosition)>;

  // The input service of the running engine; using input without one is a programming error.
  static Input& Current();

  // ---- Read by the game (a snapshot taken at the start of the frame).
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Touches in the order their fingers came down; index 0 is the first touch.
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  // The first touch while a finger is down, else where the mouse last was.
  Vector2 mousePosition() const { return pointer_; }
  // "Horizontal" and "Vertical": −1, 0 or 1 from the arrow keys and WASD; "Mouse ScrollWheel":
  // the wheel's notches in this frame. Any other name is an ArgumentError.
  float GetAxis(const std::string& name) const;
  bool GetKey(Key key) const { return keys_[static_cast<int>(key)]; }
  // Whether the finger with that id is over a widget that takes touches; a negative id asks about
  // the pointer. False until a widget toolkit installs its test.
  bool IsPointerOverWidget(int fingerId) const;

  // ---- Filled by the widget toolkit.
  void SetWidgetHitTest(WidgetHitTest test) { widgetHitTest_ = std::move(test); }

  // ---- Raw events, from the back end or the automation driver, in screen pixels. They take
  // effect at the next frame; a finger that comes down and is lifted before a frame runs is
  // reported down in one frame and lifted in the next, so that no tap is lost.
  void InjectFingerDown(Source finger, Vector2 position);
  void InjectFingerMove(Source finger, Vector2 position);
  void InjectFingerUp(Source finger, Vector2 position);
  void InjectFingerCancel(Source finger);
  // The mouse's main button acts as a finger of its own (the first finger on a machine without
  // a touch screen).
  void InjectMouseMove(Vector2 position);
  void InjectMouseButton(bool down, Vector2 position);
  void InjectWheel(float notches);
  void InjectKey(Key key, bool down);
  // Every finger is cancelled and every key released (the window lost focus, the application
  // went to the background).
  void CancelAll();

  // ---- FrameService.
  void BeforeUpdate(Engine&) override { Step(); }
  bool Busy() const override { return !pending_.empty() || !fingers_.empty(); }
  // Turns the raw events since the last step into this frame's snapshot.
  void Step();

 private:
  enum class EventKind { Down, Move, Up, Cancel };
  struct RawEvent {
    EventKind kind;
    Source source;
    Vector2 position;
  };
  struct Finger {
    Source source;
    int id;
    TouchPhase phase;
    Vector2 position;
    Vector2 lastFramePosition;
  };

  Finger* FindFinger(Source source);
  int FreeFingerId() const;
  // False when the event must wait for the next frame.
  bool Apply(const RawEvent& e);

  std::vector<RawEvent> pending_;
  std::vector<Finger> fingers_;  // in the order they came down
  std::vector<Touch> touches_;
  bool keys_[8] = {};
  float wheelPending_ = 0;
  float wheel_ = 0;
  Vector2 pointer_;
  WidgetHitTest widgetHitTest_;
};

}  // namespace camins
