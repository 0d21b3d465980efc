// One answer of a question's answer pool.
#pragma once

#include <cstdint>
#include <string>

namespace camins {

struct Answers {
  std::string text;          // shown on a text button
  std::int32_t correct = 0;  // 1 marks the right answer
  std::string image;         // picture address, for picture answers

  bool operator==(const Answers&) const = default;
};

}  // namespace camins
