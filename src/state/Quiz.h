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
  // Run time, never in JSON: the quiz comes from a packaged default, so its media addresses name
  // files under the assets folder, not addresses on the content server.
  bool packaged = false;

  bool operator==(const Quiz&) const = default;
};

}  // namespace camins
