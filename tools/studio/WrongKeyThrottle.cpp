/*
 * Keeps a count of wrong keys and an end of waiting for each client, under one mutex. The count
 * outlives the wait, so the next wrong key after it waits longer; Right drops the record and
 * starts afresh.
 */
#include "WrongKeyThrottle.h"

#include <algorithm>
#include <vector>

namespace camins::tool {

using std::chrono::milliseconds;

milliseconds WrongKeyThrottle::WaitFor(const std::string& client, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto it = clients_.find(client);
  if (it == clients_.end() || it->second.until <= now) return milliseconds(0);
  // Rounded up, since a remainder under a millisecond would otherwise become zero, which means
  // "may try".
  return std::chrono::ceil<milliseconds>(it->second.until - now);
}

void WrongKeyThrottle::Wrong(const std::string& client, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (clients_.size() >= kMaxClients && !clients_.count(client)) Forget(now);
  Record& r = clients_[client];
  ++r.wrong;
  r.last = now;
  if (r.wrong >= kFreeTries) {
    // The fifth wrong key waits 1 s, the sixth 2 s, the tenth 32 s, and the eleventh is cut from
    // 64 s to 60 s. The limit of 16 keeps the shift in range.
    int doublings = std::min(r.wrong - kFreeTries, 16);
    milliseconds wait = std::min(kFirstWait * (1 << doublings), kLongestWait);
    r.until = now + wait;
  }
}

void WrongKeyThrottle::Right(const std::string& client) {
  std::lock_guard lock(mutex_);
  clients_.erase(client);
}

void WrongKeyThrottle::Forget(Clock::time_point now) {
  // Those not waiting go first; if all are, the half heard from longest ago.
  for (auto it = clients_.begin(); it != clients_.end();)
    it = it->second.until <= now ? clients_.erase(it) : std::next(it);
  if (clients_.size() < kMaxClients) return;
  std::vector<Clock::time_point> times;
  for (const auto& [_, r] : clients_) times.push_back(r.last);
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  // Records equal to the median go too, so at least half are dropped.
  Clock::time_point cut = times[times.size() / 2];
  for (auto it = clients_.begin(); it != clients_.end();)
    it = it->second.last <= cut ? clients_.erase(it) : std::next(it);
}

}  // namespace camins::tool
