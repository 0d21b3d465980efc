// The content rules, in one place for everything that reads content: the game plays no quiz that
// breaks one, `camins-tool content check` reports them and `content pack` refuses them. Each
// problem is one line naming the quiz, the question or answer when there is one, and the rule.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "state/Quizes.h"

namespace camins {

class ContentRules {
 public:
  // The problems of the quiz at position `k` of its content.
  static std::vector<std::string> CheckQuiz(std::size_t k, const Quiz& quiz);
  // The number of quizzes, then every quiz in order.
  static std::vector<std::string> Check(const Quizes& content);
};

}  // namespace camins
