// Reads the one or two characters after the 13-character prefix, as the markers' names hold them.
#include "navigation/QuizPointId.h"

namespace camins {

namespace {
constexpr std::size_t kPrefixLength = 13;
}

std::optional<int> QuizPointIdFromName(const std::string& name) {
  if (name.size() < kPrefixLength + 2) return std::nullopt;
  std::string digits = name.substr(kPrefixLength, 2);
  if (digits[1] == ')') digits.pop_back();
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value - 1;
}

std::string QuizPointName(int id) {
  return "QuizPointUI (" + std::to_string(id + 1) + ")";
}

}  // namespace camins
