#include "ClassCode.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace camins::tool {

std::optional<std::string> ClassCode::Make() {
  std::string code;
  // Bytes past the largest multiple of the alphabet's size are thrown away, so every character
  // is equally likely.
  const unsigned limit = 256 - 256 % kAlphabet.size();
  while (code.size() < kLength) {
    unsigned char byte = 0;
    ssize_t n = getrandom(&byte, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1) return std::nullopt;
    if (byte < limit) code += kAlphabet[byte % kAlphabet.size()];
  }
  return code;
}

std::optional<std::string> ClassCode::Normalize(std::string_view typed) {
  if (typed.size() != kLength) return std::nullopt;
  std::string code;
  for (char c : typed) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (kAlphabet.find(c) == std::string_view::npos) return std::nullopt;
    code += c;
  }
  return code;
}

}  // namespace camins::tool
