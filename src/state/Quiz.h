// One quiz: a subject and a pool of questions, of which one play asks numQuestions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/Questions.h"

namespace camins {

struct Quiz {
  std::string title;
  std::string subjectName;        // shown in the quiz header and the access panel
  std::string grade;              // carried, read by nothing
  std::int32_t theme = 0;         // a Subject number
  std::int32_t character = 0;     // carried, read by nothing
  std::int32_t numQuestions = 0;  // asked per play; the score ratio's denominator
  std::vector<Questions> questions;

  bool operator==(const Quiz&) const = default;
};

}  // namespace camins
