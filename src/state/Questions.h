// One question of a quiz's pool: text, picture or sound, with its answer pool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/Answers.h"

namespace camins {

struct Questions {
  std::string title;            // may be empty: a picture or a sound alone
  std::string image;            // picture address; empty means none
  std::string audio;            // MPEG sound address; empty means none
  std::int32_t numAnswers = 0;  // answers offered, the right one included
  std::int32_t answerType = 0;  // 0 text answers, 1 picture answers
  std::int32_t timer = 0;       // seconds to answer; 0 means no limit
  std::vector<Answers> answers;

  bool operator==(const Questions&) const = default;
};

}  // namespace camins
