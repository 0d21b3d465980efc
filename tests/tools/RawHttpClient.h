// A plain TCP client for tests of the classroom server: it sends any bytes (half a request, a
// header of 40 KB, a body it never finishes), from any loopback address, and sees exactly what
// comes back, and when the server hangs up.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>

namespace camins::test {

class RawHttpClient {
 public:
  // Connects to 127.0.0.1:port from `from` (any 127.x.y.z address is this machine's own).
  explicit RawHttpClient(int port, const char* from = "127.0.0.1") {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                 connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
  }
  ~RawHttpClient() {
    if (fd_ >= 0) close(fd_);
  }
  RawHttpClient(RawHttpClient&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)), connected_(other.connected_) {}
  RawHttpClient(const RawHttpClient&) = delete;
  RawHttpClient& operator=(const RawHttpClient&) = delete;

  bool Connected() const { return connected_; }
  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  // Everything that comes back until the server closes, or until `wait` has passed.
  std::string ReadUntilClosed(std::chrono::milliseconds wait) {
    std::string got;
    auto end = std::chrono::steady_clock::now() + wait;
    char buffer[65536];
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return got;
      ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) {
        closedByServer_ = true;
        return got;
      }
      got.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // Reads (and drops) at most `bytes`, waiting up to `wait` for each part.
  std::size_t ReadSome(std::size_t bytes, std::chrono::milliseconds wait) {
    std::size_t total = 0;
    char buffer[16384];
    while (total < bytes) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) break;
      ssize_t n = recv(fd_, buffer, std::min(sizeof buffer, bytes - total), 0);
      if (n <= 0) break;
      total += static_cast<std::size_t>(n);
    }
    return total;
  }
  // Whether the server has hung up, seen without waiting (unread answer bytes do not count).
  bool ServerHungUp() {
    if (closedByServer_) return true;
    char c;
    ssize_t n = recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) {
      // Something to read: the hang-up, if any, is behind it.
      return ReadUntilClosed(std::chrono::milliseconds(0)), closedByServer_;
    }
    return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
  }
  // Waits up to `wait` for the server to hang up; how long it took, or -1 ms if it did not.
  std::chrono::milliseconds TimeToHangUp(std::chrono::milliseconds wait) {
    auto start = std::chrono::steady_clock::now();
    ReadUntilClosed(wait);
    return closedByServer_ ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                           : std::chrono::milliseconds(-1);
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closedByServer_ = false;
};

// Lets this process hold `count` descriptors; false when the system allows fewer.
inline bool AllowOpenFiles(rlim_t count) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur >= count) return true;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < count) return false;
  limit.rlim_cur = count;
  return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

}  // namespace camins::test
