// A quiz point's packaged quiz: mapped on creation, faults logged and leaving the quiz empty.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "state/QuizPointData.h"

namespace camins {
namespace {

TEST(QuizPointData, MapsItsResourceAsOneQuiz) {
  std::ifstream in(std::string(CAMINS_FIXTURES_DIR) + "/content/quiz-one.json");
  std::stringstream text;
  text << in.rdbuf();
  QuizPointData data;
  data.jsonQuiz = "quiz-one";
  // The capture precedes Awake so that a mapping fault would show up in the empty-log check.
  LogCapture log;
  // The caller reads the resource and hands over its text. Awake only maps it, and jsonQuiz serves
  // to name the resource in the errors of the next test.
  data.Awake(text.str());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(data.quiz.title, "Els animals de la granja");
  ASSERT_EQ(data.quiz.questions.size(), 1u);
  EXPECT_EQ(data.quiz.questions[0].title, "Quin animal fa \"mu\"?");
  EXPECT_EQ(data.quiz.questions[0].answers[1].text, "El gall");
  EXPECT_EQ(data.nCorrect, 0);
}

TEST(QuizPointData, UnreadableOrBrokenResourceIsLogged) {
  QuizPointData missing;
  missing.jsonQuiz = "nowhere";
  QuizPointData broken;
  broken.jsonQuiz = "broken";
  LogCapture log;
  log.Clear();
  // No text stands for a resource that could not be read, and this is logged without throwing, as
  // is the wrong type in the next call.
  missing.Awake(std::nullopt);
  broken.Awake(std::string(R"({"numQuestions": "five"})"));
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{
                "QuizPointData: cannot read the resource \"nowhere\"",
                "QuizPointData: the resource \"broken\" is not one Quiz: numQuestions: expected "
                "a 32-bit integer, found a string"}));
  // A failed mapping must not leave a half-filled quiz: the result equals a newly made one.
  EXPECT_EQ(broken.quiz, Quiz{});
}

}  // namespace
}  // namespace camins
