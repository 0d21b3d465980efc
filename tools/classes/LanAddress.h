// The address the school's tablets reach this computer at, for the link in a class's QR code.
#pragma once

#include <string>

namespace camins::tool {

class LanAddress {
 public:
  // The bound address itself, or for a wildcard one ("0.0.0.0", "::") the first IPv4 address of
  // an interface that is up and not the loopback (127.0.0.1 when there is none).
  static std::string For(const std::string& bind);
};

}  // namespace camins::tool
