// A quiz point's own quiz, read from a packaged resource that holds one JSON Quiz object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "state/Quiz.h"

namespace camins {

class QuizPointData {
 public:
  std::string jsonQuiz;  // name of the packaged text resource
  Quiz quiz;
  std::int32_t nCorrect = 0;

  // Called when the component is created, with the whole text of the resource named by jsonQuiz
  // (nullopt when it could not be read). A fault is logged and leaves quiz empty.
  void Awake(const std::optional<std::string>& resourceText);
};

}  // namespace camins
