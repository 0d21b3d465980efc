// Slows down guessing of the teacher's key: after a few wrong keys from one client address, that
// address is refused (429) for a wait that doubles with every further wrong key, up to a minute,
// without its key being looked at. The server's one thread never sleeps for it.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace camins::tool {

class WrongKeyThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr int kFreeTries = 5;
  static constexpr std::chrono::milliseconds kFirstWait{1000};
  static constexpr std::chrono::milliseconds kLongestWait{60'000};
  // Addresses remembered at once; past it the oldest quiet ones are forgotten.
  static constexpr std::size_t kMaxClients = 4096;

  // How long the address must still wait; zero when it may try.
  std::chrono::milliseconds WaitFor(const std::string& client, Clock::time_point now);
  void Wrong(const std::string& client, Clock::time_point now);
  void Right(const std::string& client);

 private:
  struct Record {
    int wrong = 0;
    Clock::time_point until{};
    Clock::time_point last{};
  };
  void Forget(Clock::time_point now);

  std::mutex mutex_;
  std::unordered_map<std::string, Record> clients_;
};

}  // namespace camins::tool
