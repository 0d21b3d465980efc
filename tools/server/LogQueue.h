// The server's log, written by a thread of its own: a terminal that stops reading (paused, or a
// pipe nobody drains) never stalls the answers. Lines beyond what the queue holds are counted and
// the count is written once the output moves again.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace camins::http {

class LogQueue {
 public:
  explicit LogQueue(std::FILE* out, std::size_t capacity = 4096);
  // Writes what is queued, giving a blocked output a moment, then stops.
  ~LogQueue();
  LogQueue(const LogQueue&) = delete;
  LogQueue& operator=(const LogQueue&) = delete;

  // One line, without its newline; a very long one is cut.
  void Push(std::string line);

 private:
  void WriteLines();
  // Writes on from `done`; false when the output had no room for a while.
  bool WriteSome(const std::string& text, std::size_t& done);

  int fd_;
  std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> lines_;
  std::size_t dropped_ = 0;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace camins::http
