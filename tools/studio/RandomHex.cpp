/*
 * Gathers the kernel's bytes in a loop, as one call may give fewer than asked, then writes each as
 * two lowercase digits.
 */
#include "RandomHex.h"

#include <sys/random.h>

#include <cerrno>
#include <vector>

namespace camins::tool {

std::optional<std::string> RandomHex(std::size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  std::size_t got = 0;
  while (got < bytes) {
    ssize_t n = getrandom(raw.data() + got, bytes - got, 0);
    // A signal interrupted the call: ask again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : raw) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

}  // namespace camins::tool
