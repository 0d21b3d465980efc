// Widget presses and list drags from the frame's touches: a control goes down under a finger and
// is pressed when that finger is lifted over it again; a finger that travels far enough over a
// scroll list drags the list instead. A frame service added right after the input service.
#pragma once

#include <vector>

#include "engine/core/FrameService.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Vector2.h"

namespace camins {

class Input;
class ScrollRect;
class Selectable;
struct Touch;

class UiInput : public FrameService {
 public:
  // Screen pixels a finger may move from where it came down and still be a tap.
  static constexpr float kDragThreshold = 10;

  // Reads the touches of that input service, which must step before this one in every frame.
  explicit UiInput(Input& input) : input_(input) {}

  float dragThreshold = kDragThreshold;

  void BeforeUpdate(Engine&) override { Step(); }
  bool Busy() const override { return !fingers_.empty(); }
  // Hands this frame's touches and wheel to the widgets under them.
  void Step();

 private:
  struct Finger {
    int id;
    Vector2 start;
    WeakRef<Selectable> held;  // the control the finger went down on, until it is released
    WeakRef<ScrollRect> list;  // the scroll list under the finger when it came down
    bool dragging = false;
  };

  void Began(const Touch& t);
  void Moved(Finger& f, const Touch& t);
  void Lifted(Finger& f, const Touch& t, bool cancelled);
  void Release(Finger& f);
  Finger* Find(int id);

  Input& input_;
  std::vector<Finger> fingers_;
};

}  // namespace camins
