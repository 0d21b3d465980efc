// Runs the routines and the delayed calls of every component: resumes each kind of wait at its
// place in the frame, and ends routines that are stopped or whose component is gone.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WeakRef.h"
#include "engine/routines/Routine.h"

namespace camins {

class Component;
class Scheduler;

enum class RoutineWait { None, NextFrame, EndOfFrame, Seconds, Until };

struct RoutineTask {
  Scheduler* scheduler = nullptr;
  std::uint64_t id = 0;
  Component* owner = nullptr;
  Routine root;
  coro::coroutine_handle<> leaf;
  RoutineWait wait = RoutineWait::None;
  std::uint64_t waitFrame = 0;  // the frame in which the wait began
  double resumeAt = 0;
  std::function<bool()> until;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineId id) const;
  std::size_t RunningCount() const;

  void Invoke(Component& owner, const std::string& method, float seconds);
  void CancelInvoke(const Component& owner, const std::string& method);  // "" cancels all
  bool IsInvoking(const Component& owner, const std::string& method) const;

  // Frame phases, called by the engine.
  void ResumeFrameWaits(std::uint64_t frame, double time);  // next frame, seconds, until, delayed
  // True when it resumed any routine.
  bool ResumeEndOfFrame(std::uint64_t frame);
  // Earliest game time at which a timed wait or delayed call is due (or a negative number).
  double NextTimedWake() const;
  bool HasFrameWaits() const;

  // Called from the awaiters.
  void Suspend(RoutineTask& task, coro::coroutine_handle<> at, RoutineWait wait, double seconds,
               std::function<bool()> until);
  std::uint64_t CurrentFrame() const { return frame_; }
  void SetClock(std::uint64_t frame, double time) {
    frame_ = frame;
    time_ = time;
  }

 private:
  struct DelayedCall {
    WeakRef<Component> owner;
    const Component* ownerKey;
    std::string method;
    double dueAt;
    bool cancelled = false;
  };

  void Resume(RoutineTask& task);
  void Collect();

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::vector<DelayedCall> delayed_;
  std::uint64_t nextId_ = 1;
  std::uint64_t frame_ = 0;
  double time_ = 0;
  int resuming_ = 0;
};

}  // namespace camins
