// A result a back end makes while the frames go on, on a worker thread where it has one: polled
// once a frame on the main thread, then taken there. Dropping it before the end drops the result.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>

namespace camins {

template <class T>
class Pending {
 public:
  virtual ~Pending() = default;
  virtual bool IsDone() const = 0;
  // Until done: for runs that step game time frame by frame and must meet the same frames each
  // time, whatever the worker's speed.
  virtual void Wait() {
    while (!IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Once done: the main thread's share of Take done ahead, a part of at most `budget` (less what
  // it took) at a time; true once Take has only to hand the result over. Where Take's work comes
  // in one piece, nothing is done ahead and `budget` is left as it was.
  virtual bool Prepare(std::int64_t& budget) {
    (void)budget;
    return true;
  }
  // Once done: the result, empty for a failure, which has then been logged. Only once.
  virtual T Take() = 0;
};

// A result there is already.
template <class T>
class Ready : public Pending<T> {
 public:
  explicit Ready(T value) : value_(std::move(value)) {}
  bool IsDone() const override { return true; }
  T Take() override { return std::move(value_); }

 private:
  T value_;
};

}  // namespace camins
