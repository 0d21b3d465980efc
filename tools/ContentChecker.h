// The content rules that the game relies on and does not check while playing, plus the authoring
// slips that are easy to make; one line per problem found, for `camins-tool content check`.
#pragma once

#include <string>
#include <vector>

#include "state/Quizes.h"

namespace camins::tool {

class ContentChecker {
 public:
  static std::vector<std::string> Check(const Quizes& content);
};

}  // namespace camins::tool
