// The server layout's writer: whatever the texts, the splitter gives the same quizzes back.
#include <gtest/gtest.h>

#include <random>

#include "state/ContentPacker.h"
#include "state/ContentSplitter.h"
#include "state/Subject.h"

namespace camins {
namespace {

// Texts built from the pieces that could mislead the splitter or the JSON writer.
std::string NastyText(std::mt19937& random) {
  static const char* pieces[] = {"]",  "],", "[", "{",   "}", "\"", "\\", "\\u005d", "\n",  "\r\n",
                                 "\t", " ",  "à", "l·l", "∞", "😀",  "a",  "}],[{",   "\x01"};
  std::string text;
  // From 0 to 11 pieces, so empty texts occur too.
  int length = static_cast<int>(random() % 12);
  for (int i = 0; i < length; ++i) text += pieces[random() % std::size(pieces)];
  return text;
}

Quizes RandomContent(std::mt19937& random, int count) {
  Quizes content;
  for (int k = 0; k < count; ++k) {
    // The theme runs from -1 to 5, one step outside the known 0 to 4 on each side, and character
    // takes any 32-bit value, negative ones included.
    Quiz quiz{NastyText(random),
              NastyText(random),
              NastyText(random),
              static_cast<std::int32_t>(random() % 7) - 1,
              static_cast<std::int32_t>(random()),
              static_cast<std::int32_t>(random() % 10),
              {}};
    int questions = static_cast<int>(random() % 4);
    for (int q = 0; q < questions; ++q) {
      // The timer stays within two of INT32_MIN, to send the longest negative numbers through
      // writer and parser.
      Questions question{NastyText(random),
                         NastyText(random),
                         NastyText(random),
                         2,
                         0,
                         INT32_MIN + static_cast<std::int32_t>(random() % 3),
                         {}};
      int answers = static_cast<int>(random() % 4);
      for (int a = 0; a < answers; ++a) {
        question.answers.push_back(
            {NastyText(random), static_cast<std::int32_t>(random() % 2), NastyText(random)});
      }
      quiz.questions.push_back(question);
    }
    content.quizes.push_back(quiz);
  }
  return content;
}

TEST(ContentPacker, SplitGivesThePackedQuizzesBackForAnyText) {
  // A fixed seed makes every run build the same contents, so a failure can be repeated.
  std::mt19937 random(11);
  for (int round = 0; round < 100; ++round) {
    // 22, 23 or 24 quizzes in turn; the splitter returns the first 22, and the expectation is cut
    // to match.
    Quizes content = RandomContent(random, 22 + round % 3);
    std::string layout = ContentPacker::Pack(content);
    MapResult<SplitContent> r = ContentSplitter::Split(layout);
    ASSERT_TRUE(r) << r.error << "\n" << layout;
    Quizes expected;
    expected.quizes.assign(content.quizes.begin(), content.quizes.begin() + 22);
    for (Quiz& quiz : expected.quizes) {
      // The splitter replaces subjectName for a known theme and leaves it alone otherwise, so the
      // random name survives only for themes -1 and 5.
      if (const char* name = SubjectDisplayName(quiz.theme)) quiz.subjectName = name;
    }
    ASSERT_EQ(r.value->quizes, expected) << layout;
  }
}

// The escaped quote in the second string does not end it, so the bracket after it is still inside
// and gets escaped; the brackets of the arrays stay as they are.
TEST(ContentPacker, EscapesClosingBracketsInsideStringsOnly) {
  EXPECT_EQ(ContentPacker::EscapeClosingBrackets(R"({"a":["x]","\"]",[]]})"),
            R"({"a":["x\u005d","\"\u005d",[]]})");
}

}  // namespace
}  // namespace camins
