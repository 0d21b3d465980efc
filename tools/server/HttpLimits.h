// What one client may cost the server. The defaults suit a classroom server on a school network:
// a browser opens at most about six connections to one server, and a class has about thirty.
#pragma once

#include <chrono>
#include <cstddef>

namespace camins::http {

struct HttpLimits {
  // Connections at once, all clients together (lowered to what the process may open).
  unsigned maxConnections = 4000;
  // Connections at once from one client address.
  unsigned maxPerClient = 32;
  // The memory of one connection; its request line and headers must fit in it (with a little to
  // spare), or the answer is 431.
  std::size_t connectionMemory = 32 * 1024;
  // Header lines in one request.
  std::size_t maxHeaders = 100;
  // From a connection's start, or the end of its last answer, to its whole request, body included:
  // a client trickling its request (slowloris) or holding a connection idle is cut off at this.
  std::chrono::milliseconds requestDeadline{10'000};
  // Silence at any other moment, e.g. a client that stops reading a long answer.
  std::chrono::seconds inactivity{30};
};

}  // namespace camins::http
