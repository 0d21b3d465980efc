// One worker thread for the back end's slow work (decoding downloaded pictures and sounds), so
// that the frames go on meanwhile. Jobs run in order; a job never logs or touches the scene: it
// leaves its result for the main thread. A build without threads (the web's, unless built with
// them) runs each job at once instead.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace camins::sdl {

class BackgroundWorker {
 public:
  BackgroundWorker() = default;
  // Jobs not started are dropped; the one running is finished.
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  void Post(std::function<void()> job);
  // Until every job posted so far has run.
  void WaitUntilIdle();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool running_ = false;  // a job is under way
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;  // started with the first job
};

}  // namespace camins::sdl
