// The content rules that the game relies on and does not check while playing, plus the authoring
// slips that are easy to make: one rule set for `camins-tool content check` (a line per problem)
// and the studio (each problem beside the field it concerns).
#pragma once

#include <string>
#include <vector>

#include "state/Quizes.h"

namespace camins::tool {

// Where a problem is: indices of -1 stand for "not that deep" (a problem of the whole content has
// quiz -1); `field` is the member's JSON name, empty for the object as a whole.
struct ContentProblem {
  int quiz = -1;
  int question = -1;
  int answer = -1;
  std::string field;
  std::string text;     // English, for the command line
  std::string catalan;  // the same for the teacher's page
};

class ContentChecker {
 public:
  static std::vector<ContentProblem> Problems(const Quizes& content);
  // One line per problem, led by its path: quizes[3].questions[0].answers[1]: ...
  static std::vector<std::string> Check(const Quizes& content);
};

}  // namespace camins::tool
