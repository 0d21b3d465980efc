/*
 * Drives coroutines and delayed method calls from two phases of the frame. Start runs a routine at
 * once up to its first wait; the awaiter calls Suspend, which notes in the task what is awaited
 * and which coroutine to continue, and a later phase resumes it when due. Stopping only marks a
 * task, and Collect destroys marked and ended ones once no routine is running. Since a resumed
 * routine may start or stop others, the phases walk a separate list of task pointers and check the
 * marks again before each resume.
 */
#include "engine/routines/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Component.h"

namespace camins {

namespace {
// Frame times are sums of floats; a wait that is due within this margin is due.
constexpr double kTimeEpsilon = 1e-6;

std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}
}  // namespace

Scheduler::~Scheduler() {
  // Frames go before tasks so that nothing resumes into a half-destroyed scheduler.
  for (auto& t : tasks_) t->root = Routine();
}

// Runs the routine to its first wait before returning, so the id may already belong to one that
// has ended. An empty routine gives id 0, which tests as false.
RoutineId Scheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  auto task = std::make_unique<RoutineTask>();
  task->scheduler = this;
  task->id = nextId_++;
  task->owner = &owner;
  task->leaf = routine.handle();
  // Must be set before the first resume: awaiters reach the scheduler through this pointer, and
  // nested routines copy it from their parent.
  routine.handle().promise().task = task.get();
  task->root = std::move(routine);
  // The task lives on the heap, so this reference holds even when the routine starts others and
  // tasks_ grows.
  RoutineTask& t = *task;
  tasks_.push_back(std::move(task));
  Resume(t);
  return RoutineId{t.id};
}

// Clears the old wait first, because the coroutine records its next one through Suspend before
// resume() returns. Only the root's end finishes the task; an error in a nested routine is
// rethrown in its parent and reaches the log only if it leaves the root.
void Scheduler::Resume(RoutineTask& task) {
  task.running = true;
  task.wait = RoutineWait::None;
  task.until = nullptr;
  // A count rather than a flag: a running routine may start another, which nests a second Resume
  // inside this one.
  ++resuming_;
  task.leaf.resume();
  --resuming_;
  task.running = false;
  if (task.finished) {
    if (auto& error = task.root.handle().promise().error) Log::Error(Describe(error));
  }
}

void Scheduler::Suspend(RoutineTask& task, coro::coroutine_handle<> at, RoutineWait wait,
                        double seconds, std::function<bool()> until) {
  task.leaf = at;
  task.wait = wait;
  task.waitFrame = frame_;
  // At time 10 a wait of 0.5 is due at 10.5; the other kinds pass 0 and their resumeAt is not
  // read.
  task.resumeAt = time_ + seconds;
  task.until = std::move(until);
}

// A routine that stops itself still runs on to its next wait and is then not resumed. Ids begin at
// 1, so id 0 matches nothing.
void Scheduler::Stop(RoutineId id) {
  for (auto& t : tasks_)
    if (t->id == id.value) t->stopped = true;
  Collect();
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& t : tasks_)
    if (t->owner == &owner) t->stopped = true;
  Collect();
}

bool Scheduler::IsRunning(RoutineId id) const {
  return std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& t) {
    return t->id == id.value && !t->stopped && !t->finished;
  });
}

std::size_t Scheduler::RunningCount() const {
  return std::count_if(tasks_.begin(), tasks_.end(),
                       [](const auto& t) { return !t->stopped && !t->finished; });
}

void Scheduler::Collect() {
  if (resuming_ > 0) return;  // a routine is running: its frame and the snapshots must stay
  std::vector<std::unique_ptr<RoutineTask>> ended;
  // Stable, so that the remaining routines keep resuming in the order they were started.
  auto keep = std::stable_partition(tasks_.begin(), tasks_.end(), [](const auto& t) {
    return !(t->stopped || t->finished) || t->running;
  });
  std::move(keep, tasks_.end(), std::back_inserter(ended));
  tasks_.erase(keep, tasks_.end());
  // Destroying a frame may run destructors that stop other routines; the list is settled first.
}

void Scheduler::ResumeFrameWaits(std::uint64_t frame, double time) {
  SetClock(frame, time);
  std::vector<RoutineTask*> due;
  for (auto& t : tasks_) {
    // A wait begun in frame 7 is passed over in frame 7 and looked at in frame 8, so even a wait
    // of zero seconds lasts until the next frame.
    if (t->stopped || t->finished || t->waitFrame >= frame) continue;
    if (t->wait == RoutineWait::NextFrame || t->wait == RoutineWait::Seconds ||
        t->wait == RoutineWait::Until)
      due.push_back(t.get());
  }
  for (RoutineTask* t : due) {
    if (t->stopped || t->finished) continue;
    bool ready = false;
    switch (t->wait) {
      case RoutineWait::NextFrame:
        ready = true;
        break;
      case RoutineWait::Seconds:
        // Due at 0.5 with a summed time of 0.4999995: the margin makes it 0.5000005, so the
        // routine goes on now instead of a frame late.
        ready = time + kTimeEpsilon >= t->resumeAt;
        break;
      case RoutineWait::Until:
        try {
          ready = t->until();
        } catch (const std::exception& e) {
          Log::Error(e.what());
          // The routine is not resumed after a failed condition, so it cannot catch the error
          // itself.
          t->stopped = true;
        }
        break;
      default:
        break;
    }
    if (ready) Resume(*t);
  }

  // Due calls are copied out and removed before the first one runs, since a called method may add
  // to delayed_. A method that invokes itself again with no delay therefore runs in the next
  // frame, not in an endless loop here.
  std::vector<DelayedCall> fire;
  for (DelayedCall& d : delayed_) {
    if (!d.cancelled && time + kTimeEpsilon >= d.dueAt) {
      fire.push_back(d);
      d.cancelled = true;
    }
  }
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [](const DelayedCall& d) { return d.cancelled; }),
                 delayed_.end());
  for (DelayedCall& d : fire) {
    Component* c = d.owner.Get();
    if (!c) continue;
    try {
      if (!c->CallMethod(d.method))
        Log::Error("Trying to Invoke method: " + d.method + " couldn't be called.");
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  }
  Collect();
}

bool Scheduler::ResumeEndOfFrame(std::uint64_t frame) {
  std::vector<RoutineTask*> due;
  // Unlike the other waits, one begun earlier in this same frame is due. A routine that waits for
  // the end of frame again while resumed here is left for the next call.
  for (auto& t : tasks_)
    if (!t->stopped && !t->finished && t->wait == RoutineWait::EndOfFrame && t->waitFrame <= frame)
      due.push_back(t.get());
  for (RoutineTask* t : due)
    if (!t->stopped && !t->finished && t->wait == RoutineWait::EndOfFrame) Resume(*t);
  Collect();
  return !due.empty();
}

void Scheduler::Invoke(Component& owner, const std::string& method, float seconds) {
  delayed_.push_back({owner.Weak(), &owner, method, time_ + seconds});
}

void Scheduler::CancelInvoke(const Component& owner, const std::string& method) {
  // Only marked here; the next ResumeFrameWaits removes the entry.
  for (DelayedCall& d : delayed_)
    if (d.ownerKey == &owner && (method.empty() || d.method == method)) d.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& method) const {
  return std::any_of(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) {
    return !d.cancelled && d.ownerKey == &owner && (method.empty() || d.method == method);
  });
}

// With a wait due at 12.5 and a call due at 11 this gives 11; -1 means that nothing is timed.
double Scheduler::NextTimedWake() const {
  double next = -1;
  auto consider = [&](double t) {
    if (next < 0 || t < next) next = t;
  };
  for (auto& t : tasks_)
    if (!t->stopped && !t->finished && t->wait == RoutineWait::Seconds) consider(t->resumeAt);
  for (auto& d : delayed_)
    if (!d.cancelled) consider(d.dueAt);
  return next;
}

// Timed waits are left out, as NextTimedWake answers for those.
bool Scheduler::HasFrameWaits() const {
  return std::any_of(tasks_.begin(), tasks_.end(), [](const auto& t) {
    return !t->stopped && !t->finished &&
           (t->wait == RoutineWait::NextFrame || t->wait == RoutineWait::EndOfFrame ||
            t->wait == RoutineWait::Until);
  });
}

}  // namespace camins
