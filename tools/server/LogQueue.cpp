#include "LogQueue.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace camins::http {

namespace {

// A line short enough to go into a pipe in one write once poll says it has room.
constexpr std::size_t kLongestLine = 2048;
// How long a stopping queue waits for an output that does not move.
constexpr auto kDrainTime = std::chrono::seconds(1);

}  // namespace

LogQueue::LogQueue(std::FILE* out, std::size_t capacity)
    : fd_(fileno(out)), capacity_(capacity), writer_([this] { WriteLines(); }) {}

LogQueue::~LogQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

void LogQueue::Push(std::string line) {
  if (line.size() > kLongestLine - 8) line = line.substr(0, kLongestLine - 8) + " [...]";
  {
    std::lock_guard lock(mutex_);
    if (lines_.size() >= capacity_) {
      ++dropped_;
      return;
    }
    lines_.push_back(std::move(line));
  }
  wake_.notify_one();
}

void LogQueue::WriteLines() {
  std::chrono::steady_clock::time_point giveUp = std::chrono::steady_clock::time_point::max();
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !lines_.empty() || dropped_ > 0; });
    if (stopping_ && giveUp == std::chrono::steady_clock::time_point::max())
      giveUp = std::chrono::steady_clock::now() + kDrainTime;
    std::string text;
    if (dropped_ > 0 && lines_.empty()) {
      text = "(" + std::to_string(dropped_) + " log lines were left out: the output was not read)";
      dropped_ = 0;
    } else if (!lines_.empty()) {
      text = std::move(lines_.front());
      lines_.pop_front();
    } else {
      return;  // stopping with nothing left
    }
    text += '\n';
    lock.unlock();
    // The output may block; poll in short steps so a stop is noticed.
    std::size_t done = 0;
    while (!WriteSome(text, done)) {
      std::lock_guard check(mutex_);
      if (stopping_ && std::chrono::steady_clock::now() >= giveUp) return;
      if (stopping_ && giveUp == std::chrono::steady_clock::time_point::max())
        giveUp = std::chrono::steady_clock::now() + kDrainTime;
    }
    lock.lock();
  }
}

bool LogQueue::WriteSome(const std::string& text, std::size_t& done) {
  while (done < text.size()) {
    pollfd p{fd_, POLLOUT, 0};
    int ready = poll(&p, 1, 100);
    if (ready == 0) return false;
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return true;  // nobody to tell
    ssize_t n = write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace camins::http
