#include "engine/routines/Routine.h"

#include "engine/routines/Scheduler.h"

namespace camins {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.task) p.task->leaf = p.continuation;
    // Ending inside the awaiter's await_suspend: that one lets the parent go on, so that a loop of
    // routines that end at once does not deepen the stack.
    if (p.starting) return;
    // The parent may destroy this routine: nothing here touches it after the call.
    p.continuation.resume();
    return;
  }
  if (p.task) p.task->finished = true;
}

bool Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.task = parent.promise().task;
  child.continuation = parent;
  if (child.task) child.task->leaf = handle_;
  child.starting = true;
  handle_.resume();
  child.starting = false;
  // Ended already: the parent goes on now, without suspending.
  return !handle_.done();
}

void Routine::await_resume() {
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineTask* t = h.promise().task;
  t->scheduler->Suspend(*t, h, RoutineWait::NextFrame, 0, nullptr);
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineTask* t = h.promise().task;
  t->scheduler->Suspend(*t, h, RoutineWait::EndOfFrame, 0, nullptr);
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineTask* t = h.promise().task;
  t->scheduler->Suspend(*t, h, RoutineWait::Seconds, seconds, nullptr);
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* t = h.promise().task;
  t->scheduler->Suspend(*t, h, RoutineWait::Until, 0, std::move(condition));
}

}  // namespace camins
