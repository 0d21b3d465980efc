/*
 * Queues raw finger events as they arrive and turns them, once per Step(), into the touches,
 * pointer and wheel value that the game reads until the next step. Step() drops fingers lifted in
 * the previous frame, passes the queue through Apply(), and rebuilds the touches from the fingers
 * that remain. An event that would hide a phase from the game stays queued for a later step,
 * together with the later events of the same finger. Mouse buttons and moves take the same path
 * under a source of their own.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/base/GameError.h"
#include "engine/core/Engine.h"

namespace camins {

namespace {
bool Lifted(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Cancelled;
}
}  // namespace

Input& Input::Current() {
  if (Input* input = Engine::Current().FindService<Input>()) return *input;
  std::fprintf(stderr, "camins: input is read but the engine has no input service\n");
  std::abort();
}

float Input::GetAxis(const std::string& name) const {
  // Two keys for one direction count once, and opposite directions cancel out: Right with D gives
  // 1, Right with A gives 0.
  auto axis = [&](Key plusA, Key plusB, Key minusA, Key minusB) {
    return static_cast<float>((GetKey(plusA) || GetKey(plusB)) -
                              (GetKey(minusA) || GetKey(minusB)));
  };
  if (name == "Horizontal") return axis(Key::Right, Key::D, Key::Left, Key::A);
  if (name == "Vertical") return axis(Key::Up, Key::W, Key::Down, Key::S);
  if (name == "Mouse ScrollWheel") return wheel_;
  throw ArgumentError("Input Axis " + name + " is not set up");
}

// Looks the finger up in the snapshot, where a lifted finger still appears for one frame, so the
// question can be asked in the frame a tap ends. An id not in the snapshot gives false.
bool Input::IsPointerOverWidget(int fingerId) const {
  if (!widgetHitTest_) return false;
  if (fingerId < 0) return widgetHitTest_(pointer_);
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return widgetHitTest_(t.position);
  return false;
}

void Input::InjectFingerDown(Source finger, Vector2 position) {
  pending_.push_back({EventKind::Down, finger, position});
}
void Input::InjectFingerMove(Source finger, Vector2 position) {
  pending_.push_back({EventKind::Move, finger, position});
}
void Input::InjectFingerUp(Source finger, Vector2 position) {
  pending_.push_back({EventKind::Up, finger, position});
}
void Input::InjectFingerCancel(Source finger) {
  pending_.push_back({EventKind::Cancel, finger, {}});
}
void Input::InjectMouseMove(Vector2 position) {
  InjectFingerMove(kMouse, position);
}
void Input::InjectMouseButton(bool down, Vector2 position) {
  down ? InjectFingerDown(kMouse, position) : InjectFingerUp(kMouse, position);
}
void Input::InjectWheel(float notches) {
  // Adds up, because several wheel events may arrive between two steps.
  wheelPending_ += notches;
}
void Input::InjectKey(Key key, bool down) {
  keys_[static_cast<int>(key)] = down;
}

void Input::CancelAll() {
  std::vector<Source> down;
  for (const Finger& f : fingers_)
    if (!Lifted(f.phase)) down.push_back(f.source);
  // A finger whose Down is still queued is not in fingers_ yet, but would come down at the next
  // step and needs its cancel too.
  for (const RawEvent& e : pending_)
    if (e.kind == EventKind::Down) down.push_back(e.source);
  // A source can be found in both lists or several times in the queue; sorting first lets
  // std::unique leave one cancel for each.
  std::sort(down.begin(), down.end());
  down.erase(std::unique(down.begin(), down.end()), down.end());
  for (Source s : down) InjectFingerCancel(s);
  std::fill(std::begin(keys_), std::end(keys_), false);
}

Input::Finger* Input::FindFinger(Source source) {
  for (Finger& f : fingers_)
    if (f.source == source) return &f;
  return nullptr;
}

// Gives the lowest id not in use: with 0 and 2 taken it returns 1. A lifted finger keeps its id
// until Step() removes it.
int Input::FreeFingerId() const {
  for (int id = 0;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
      return id;
}

bool Input::Apply(const RawEvent& e) {
  Finger* f = FindFinger(e.source);
  // A finger that came down or was lifted in this step keeps that phase for one whole frame.
  if (f && Lifted(f->phase)) return false;
  switch (e.kind) {
    case EventKind::Down:
      // A repeated Down only moves the finger, which keeps one entry per source for FindFinger().
      if (f) {
        f->position = e.position;
      } else {
        fingers_.push_back({e.source, FreeFingerId(), TouchPhase::Began, e.position, e.position});
      }
      pointer_ = e.position;
      return true;
    case EventKind::Move:
      pointer_ = e.position;
      // A move without a finger is the pointer hovering. It counts as handled, or it would hold
      // back the Down that follows it.
      if (!f) return true;
      f->position = e.position;
      // Keeps the delta at zero for the whole frame in which the finger came down.
      if (f->phase == TouchPhase::Began) f->lastFramePosition = e.position;
      return true;
    case EventKind::Up:
    case EventKind::Cancel:
      if (!f) return true;
      // For a tap that falls between two steps, the first step reports Began and leaves the Up
      // queued; the next one reports Ended.
      if (f->phase == TouchPhase::Began) return false;
      if (e.kind == EventKind::Up) {
        f->position = e.position;
        pointer_ = e.position;
        f->phase = TouchPhase::Ended;
      } else {
        f->phase = TouchPhase::Cancelled;
      }
      return true;
  }
  return true;
}

void Input::Step() {
  // Must run before the queue is applied: Apply() makes a lifted finger's events wait, so its
  // source could not come down again while the old entry stood.
  std::erase_if(fingers_, [](const Finger& f) { return Lifted(f.phase); });
  for (Finger& f : fingers_) {
    f.lastFramePosition = f.position;
    f.phase = TouchPhase::Stationary;
  }

  // Events wait, in order, behind the first event of their finger that has to wait.
  std::vector<RawEvent> waiting;
  // Sources with an event already waiting. In Down, Up, Down from one finger the Up has to wait;
  // without this list the second Down would be applied as a mere move and the second tap lost.
  // Other fingers are not delayed.
  std::vector<Source> held;
  for (const RawEvent& e : pending_) {
    bool blocked = std::find(held.begin(), held.end(), e.source) != held.end();
    if (blocked || !Apply(e)) {
      waiting.push_back(e);
      if (!blocked) held.push_back(e.source);
    }
  }
  pending_.swap(waiting);

  touches_.clear();
  for (Finger& f : fingers_) {
    // Began, Ended and Cancelled outrank movement, so only a finger still marked Stationary can
    // become Moved.
    if (f.phase == TouchPhase::Stationary && f.position != f.lastFramePosition)
      f.phase = TouchPhase::Moved;
    touches_.push_back({f.id, f.phase, f.position, f.position - f.lastFramePosition});
  }
  // While fingers are present the first one decides the pointer, whichever finger's event Apply()
  // handled last.
  if (!touches_.empty()) pointer_ = touches_.front().position;
  wheel_ = wheelPending_;
  wheelPending_ = 0;
}

}  // namespace camins
