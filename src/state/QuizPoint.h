// A quiz together with how many of its questions were answered right.
#pragma once

#include <cstdint>
#include <utility>

#include "state/Quiz.h"

namespace camins {

struct QuizPoint {
  Quiz quiz;
  std::int32_t numCorrectAnswers = 0;

  QuizPoint() = default;
  explicit QuizPoint(Quiz q) : quiz(std::move(q)) {}
};

}  // namespace camins
