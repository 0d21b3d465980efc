// The content rules, in one place for everything that reads content: the game plays no quiz that
// breaks one, `camins-tool content check` reports them, `content pack` refuses them, and the
// teacher studio shows each beside the field it concerns. Each problem is one line naming the
// quiz, the question or answer when there is one, and the rule.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "state/Quizes.h"

namespace camins {

// Where a problem is: indices of -1 stand for "not that deep" (a problem of the whole content has
// quiz -1); `field` is the member's JSON name, empty for the object as a whole.
struct ContentProblem {
  int quiz = -1;
  int question = -1;
  int answer = -1;
  std::string field;
  std::string text;     // English, for the command line and the log
  std::string catalan;  // the same for the teacher's page
};

class ContentRules {
 public:
  // The problems of the quiz at position `k` of its content.
  static std::vector<ContentProblem> QuizProblems(std::size_t k, const Quiz& quiz);
  // The number of quizzes, then every quiz in order.
  static std::vector<ContentProblem> Problems(const Quizes& content);
  // The same as lines led by their path: quizes[3].questions[0].answers[1]: ...
  static std::vector<std::string> CheckQuiz(std::size_t k, const Quiz& quiz);
  static std::vector<std::string> Check(const Quizes& content);
};

}  // namespace camins
