// How many quizzes of the content most recently split belong to each subject (quizzes, not
// questions, despite the names the game master gives them).
#pragma once

#include <cstdint>

namespace camins {

struct SubjectCounts {
  std::int32_t questionNumMates = 0;
  std::int32_t questionNumLlengua = 0;
  std::int32_t questionNumMedi = 0;
  std::int32_t questionNumAngles = 0;
  std::int32_t questionNumCastella = 0;

  bool operator==(const SubjectCounts&) const = default;
};

}  // namespace camins
