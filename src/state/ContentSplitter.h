// Cuts a content server's answer into the 22 quizzes of a module. The answer is not one JSON
// document: it is the server's own layout, quiz objects each ending before a "],".
#pragma once

#include <string>
#include <string_view>

#include "engine/formats/JsonMapper.h"
#include "state/Quizes.h"
#include "state/SubjectCounts.h"

namespace camins {

// The 22 quizzes, their subjectName written from their theme, and the per-subject counts.
struct SplitContent {
  Quizes quizes;
  SubjectCounts counts;
};

class ContentSplitter {
 public:
  static constexpr int kQuizSlices = 22;

  // Either the split content or a text naming the fault: too few slices, or a slice that is not
  // one Quiz object. Never throws for any input.
  static MapResult<SplitContent> Split(std::string_view dirty);

  // The text the slices are cut from: white space trimmed at both ends, then every line feed
  // removed wherever it stands (carriage returns stay).
  static std::string Clean(std::string_view dirty);

  // How many quizzes of each subject the content holds; themes outside the five count nowhere.
  static SubjectCounts CountSubjects(const Quizes& content);
};

}  // namespace camins
