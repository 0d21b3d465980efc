#include "engine/ui/UiInput.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycaster.h"

namespace camins {

namespace {
// A control's handler that throws is logged; the other fingers are still served this frame.
template <class F>
void Guarded(F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(e.what());
  } catch (...) {
    Log::Error("unknown error in a widget's touch handler");
  }
}
}  // namespace

UiInput::Finger* UiInput::Find(int id) {
  for (Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

void UiInput::Step() {
  const std::vector<Touch>& touches = input_.touches();
  // Fingers the input no longer reports (its state was reset) let go of what they held.
  for (Finger& f : fingers_) {
    bool reported = std::any_of(touches.begin(), touches.end(),
                                [&](const Touch& t) { return t.fingerId == f.id; });
    if (!reported) {
      Release(f);
      f.id = -1;
    }
  }
  std::erase_if(fingers_, [](const Finger& f) { return f.id < 0; });

  for (const Touch& t : touches) {
    Finger* f = Find(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        if (f) {  // a finger id handed on before this service saw the lift
          Release(*f);
          f->id = -1;
          std::erase_if(fingers_, [](const Finger& g) { return g.id < 0; });
        }
        Began(t);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (f) Moved(*f, t);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Cancelled:
        if (f) {
          Lifted(*f, t, t.phase == TouchPhase::Cancelled);
          f->id = -1;
          std::erase_if(fingers_, [](const Finger& g) { return g.id < 0; });
        }
        break;
    }
  }

  float wheel = input_.GetAxis("Mouse ScrollWheel");
  if (wheel != 0)
    if (ScrollRect* list = UiRaycaster::ScrollRectAt(input_.mousePosition()))
      Guarded([&] { list->OnScroll(wheel); });
}

void UiInput::Began(const Touch& t) {
  Finger f{t.fingerId, t.position, nullptr, nullptr, false};
  if (Selectable* s = UiRaycaster::SelectableAt(t.position)) {
    f.held = s->WeakAs<Selectable>();
    Guarded([&] { s->OnPointerDown(); });
  }
  if (ScrollRect* list = UiRaycaster::ScrollRectAt(t.position)) f.list = list->WeakAs<ScrollRect>();
  fingers_.push_back(f);
}

void UiInput::Moved(Finger& f, const Touch& t) {
  ScrollRect* list = f.list.Get();
  if (!list) return;
  if (f.dragging) {
    if (t.deltaPosition != Vector2{}) Guarded([&] { list->OnDrag(t.deltaPosition); });
    return;
  }
  if (Vector2::Distance(t.position, f.start) <= dragThreshold) return;
  // From here on the touch is a drag: the control it went down on is let go without a press,
  // and the list catches up with the whole way the finger has come.
  f.dragging = true;
  if (Selectable* s = f.held.Get()) Guarded([&] { s->OnPointerUp(); });
  f.held = nullptr;
  Guarded([&] {
    list->OnBeginDrag();
    list->OnDrag(t.position - f.start);
  });
}

void UiInput::Lifted(Finger& f, const Touch& t, bool cancelled) {
  if (!cancelled) Moved(f, t);
  if (ScrollRect* list = f.list.Get(); list && f.dragging) Guarded([&] { list->OnEndDrag(); });
  f.dragging = false;
  Selectable* s = f.held.Get();
  f.held = nullptr;
  if (!s) return;
  Guarded([&] { s->OnPointerUp(); });
  // Pressed only when the finger is still over the same control (a covering widget, or sliding
  // off, takes the press away); a control that is not interactable ignores the press.
  if (!cancelled && UiRaycaster::SelectableAt(t.position) == s) Guarded([&] { s->Press(); });
}

void UiInput::Release(Finger& f) {
  if (ScrollRect* list = f.list.Get(); list && f.dragging) Guarded([&] { list->OnEndDrag(); });
  if (Selectable* s = f.held.Get()) Guarded([&] { s->OnPointerUp(); });
  f.dragging = false;
  f.held = nullptr;
}

}  // namespace camins
