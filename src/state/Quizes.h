// A module's content: element k is the quiz of quiz point k.
#pragma once

#include <vector>

#include "state/Quiz.h"

namespace camins {

struct Quizes {
  std::vector<Quiz> quizes;

  bool operator==(const Quizes&) const = default;
};

}  // namespace camins
