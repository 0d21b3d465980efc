// One finished play of a quiz as a tablet reports it to the classroom server, and how each of its
// questions went.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace camins {

struct AnswerOutcome {
  std::string question;  // the question's text, as the content has it
  bool wrong = false;

  bool operator==(const AnswerOutcome&) const = default;
};

struct QuizResult {
  std::string uid;  // made by the tablet; a result sent twice is stored once
  std::int32_t module = 0;
  std::int32_t point = 0;
  std::int32_t subject = 0;
  std::int32_t score = 0;
  std::int32_t questions = 0;
  std::int32_t seconds = 0;
  std::int64_t playedAt = 0;  // seconds since 1970, UTC
  std::vector<AnswerOutcome> answers;

  bool operator==(const QuizResult&) const = default;
};

}  // namespace camins
