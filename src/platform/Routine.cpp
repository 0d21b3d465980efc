/*
 * Links nested coroutines into one task. Awaiting a child routine runs it at once with the parent
 * as its continuation, and the child's end hands control back. The task's leaf follows the
 * innermost routine through both steps, and the wait types park that routine with the scheduler.
 */
#include "platform/Routine.h"

#include "platform/Scheduler.h"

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

// Leaf moves back to the parent before the parent resumes. Returning the handle instead of calling
// resume() keeps long chains from growing the stack. A routine without a continuation is the
// outermost one, so its end finishes the task.
coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.task) p.task->leaf = p.continuation;
    return p.continuation;
  }
  if (p.task) p.task->finished = true;
  return coro::noop_coroutine();
}

coro::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  // The child inherits the task because its own waits reach the scheduler through it.
  child.task = parent.promise().task;
  child.continuation = parent;
  if (child.task) child.task->leaf = handle_;
  return handle_;
}

// An exception stored in the child surfaces here, inside the parent's co_await.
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
