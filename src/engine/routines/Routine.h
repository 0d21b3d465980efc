// Resumable routines as C++20 coroutines. A routine waits with `co_await NextFrame()`,
// `co_await EndOfFrame()`, `co_await Seconds(s)`, `co_await WaitUntil(pred)`, or another routine
// (`co_await Other()` runs it to its end first). The scheduler owns running routines.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>

#include "engine/routines/Coroutine.h"

namespace camins {

struct RoutineTask;

class Routine {
 public:
  // Awaiting and ending hand control on by plain resume() calls rather than by returning the next
  // handle: that symmetric transfer needs WebAssembly tail calls, which older tablets' browsers
  // lack.
  struct promise_type {
    RoutineTask* task = nullptr;
    coro::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool starting = false;  // being run inside its awaiter's await_suspend

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle handle() const { return handle_; }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it inside the awaiting one, which goes on when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  bool await_suspend(Handle parent) noexcept;
  void await_resume();

 private:
  Handle handle_;
};

// Identifies a started routine; stale ids are ignored.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

// Waits: what a routine awaits.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Seconds of scaled game time.
struct Seconds {
  float seconds;
  explicit Seconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Checked once per frame, with the routines waiting one frame.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace camins
