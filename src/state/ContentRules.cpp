// Content rules and authoring slips; see ContentRules.h.
#include "state/ContentRules.h"

#include "state/ContentSplitter.h"
#include "state/Subject.h"

namespace camins {

namespace {

std::string QuizPath(std::size_t k, const Quiz& quiz) {
  return "quizes[" + std::to_string(k) + "] \"" + quiz.title + "\"";
}

void CheckQuestion(const std::string& path, const Questions& q, std::vector<std::string>& out) {
  int right = 0, wrong = 0;
  for (const Answers& a : q.answers) (a.correct == 1 ? right : wrong)++;
  if (right != 1) {
    out.push_back(path + ": " + std::to_string(right) + " right answers, exactly 1 is needed");
  }
  if (wrong < q.numAnswers - 1) {
    out.push_back(path + ": numAnswers " + std::to_string(q.numAnswers) + " needs " +
                  std::to_string(q.numAnswers - 1) + " wrong answers, it has " +
                  std::to_string(wrong));
  }
  if (q.numAnswers < 2 || q.numAnswers > 4) {
    out.push_back(path + ": numAnswers " + std::to_string(q.numAnswers) +
                  " is outside 2 to 4 (the right answer and up to three wrong ones)");
  }
  if (q.answerType != 0 && q.answerType != 1) {
    out.push_back(path + ": answerType " + std::to_string(q.answerType) +
                  " is neither 0 (text answers) nor 1 (picture answers)");
  }
  if (q.timer < 0) out.push_back(path + ": negative timer " + std::to_string(q.timer));
  if (q.title.empty() && q.image.empty() && q.audio.empty()) {
    out.push_back(path + ": no title, image or audio, so nothing is asked");
  }
  for (std::size_t a = 0; a < q.answers.size(); ++a) {
    const std::string answerPath = path + ".answers[" + std::to_string(a) + "]";
    if (q.answerType == 1 && q.answers[a].image.empty()) {
      out.push_back(answerPath + ": picture answer without an image");
    }
    if (q.answerType == 0 && q.answers[a].text.empty()) {
      out.push_back(answerPath + ": text answer without a text");
    }
  }
}

}  // namespace

std::vector<std::string> ContentRules::CheckQuiz(std::size_t k, const Quiz& quiz) {
  std::vector<std::string> out;
  const std::string path = QuizPath(k, quiz);
  if (!SubjectDisplayName(quiz.theme)) {
    out.push_back(path + ": unknown theme " + std::to_string(quiz.theme) +
                  " (0 Mates, 1 Llengua, 2 Medi, 3 Anglès, 4 Castellà)");
  }
  if (quiz.numQuestions <= 0) {
    out.push_back(path + ": numQuestions " + std::to_string(quiz.numQuestions) +
                  ", so a play asks nothing");
  }
  if (static_cast<std::int64_t>(quiz.questions.size()) < quiz.numQuestions) {
    out.push_back(path + ": " + std::to_string(quiz.questions.size()) +
                  " questions, numQuestions asks for " + std::to_string(quiz.numQuestions));
  }
  for (std::size_t j = 0; j < quiz.questions.size(); ++j) {
    CheckQuestion("quizes[" + std::to_string(k) + "].questions[" + std::to_string(j) + "]",
                  quiz.questions[j], out);
  }
  return out;
}

std::vector<std::string> ContentRules::Check(const Quizes& content) {
  std::vector<std::string> out;
  const std::size_t needed = ContentSplitter::kQuizSlices;
  if (content.quizes.size() < needed) {
    out.push_back("the content holds " + std::to_string(content.quizes.size()) + " quizzes, " +
                  std::to_string(needed) + " are needed");
  }
  for (std::size_t k = 0; k < content.quizes.size(); ++k) {
    std::vector<std::string> quiz = CheckQuiz(k, content.quizes[k]);
    out.insert(out.end(), quiz.begin(), quiz.end());
  }
  return out;
}

}  // namespace camins
