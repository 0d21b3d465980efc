// Content rules and authoring slips; see ContentRules.h.
#include "state/ContentRules.h"

#include "state/ContentSplitter.h"
#include "state/Subject.h"

namespace camins {

namespace {

using std::to_string;

// Appends to the caller's vector through a reference, so the vector must outlive it. A position of
// -1 means that the problem lies above that level: (2, -1, -1) concerns quiz 2 as a whole.
class Collector {
 public:
  explicit Collector(std::vector<ContentProblem>& out) : out_(out) {}
  void Add(int quiz, int question, int answer, std::string field, std::string text,
           std::string catalan) {
    out_.push_back({quiz, question, answer, std::move(field), std::move(text), std::move(catalan)});
  }

 private:
  std::vector<ContentProblem>& out_;
};

// The checks are independent, so one question can add several problems. `k` and `j` count from 0
// and only label them.
void CheckQuestion(int k, int j, const Questions& q, Collector& c) {
  int right = 0, wrong = 0;
  // Only exactly 1 counts as right; 0, 2 or a negative number all count as wrong.
  for (const Answers& a : q.answers) (a.correct == 1 ? right : wrong)++;
  if (right != 1) {
    c.Add(k, j, -1, "correct", to_string(right) + " right answers, exactly 1 is needed",
          (right == 1 ? std::string("1 resposta correcta")
                      : to_string(right) + " respostes correctes") +
              ": n'hi ha d'haver exactament 1");
  }
  // numAnswers includes the right answer: 4 needs three wrong ones, so a question with two is
  // reported. Spare wrong answers are fine. With numAnswers 1 or 0 this cannot fire, and the range
  // check below reports the value instead.
  if (wrong < q.numAnswers - 1) {
    c.Add(k, j, -1, "numAnswers",
          "numAnswers " + to_string(q.numAnswers) + " needs " + to_string(q.numAnswers - 1) +
              " wrong answers, it has " + to_string(wrong),
          "calen " + to_string(q.numAnswers - 1) + " respostes incorrectes i n'hi ha " +
              to_string(wrong));
  }
  if (q.numAnswers < 2 || q.numAnswers > 4) {
    c.Add(k, j, -1, "numAnswers",
          "numAnswers " + to_string(q.numAnswers) +
              " is outside 2 to 4 (the right answer and up to three wrong ones)",
          to_string(q.numAnswers) + " respostes: n'hi ha d'haver de 2 a 4");
  }
  if (q.answerType != 0 && q.answerType != 1) {
    c.Add(k, j, -1, "answerType",
          "answerType " + to_string(q.answerType) +
              " is neither 0 (text answers) nor 1 (picture answers)",
          "tipus de resposta desconegut (" + to_string(q.answerType) + ")");
  }
  // Zero passes; only a negative time is a problem.
  if (q.timer < 0) {
    c.Add(k, j, -1, "timer", "negative timer " + to_string(q.timer), "el temps no pot ser negatiu");
  }
  if (q.title.empty() && q.image.empty() && q.audio.empty()) {
    c.Add(k, j, -1, "title", "no title, image or audio, so nothing is asked",
          "la pregunta no té text, imatge ni so: no es pregunta res");
  }
  // Only the member that the answer type uses is checked, so a text answer may lack a picture and
  // the reverse. An unknown type, already reported above, checks neither.
  for (std::size_t a = 0; a < q.answers.size(); ++a) {
    int ai = static_cast<int>(a);
    if (q.answerType == 1 && q.answers[a].image.empty())
      c.Add(k, j, ai, "image", "picture answer without an image", "resposta d'imatge sense imatge");
    if (q.answerType == 0 && q.answers[a].text.empty())
      c.Add(k, j, ai, "text", "text answer without a text", "resposta de text sense text");
  }
}

}  // namespace

// `k` is the quiz's place in the whole content and goes into each problem unchanged. Problems of
// the quiz itself come first, then those of its questions in order.
std::vector<ContentProblem> ContentRules::QuizProblems(std::size_t k, const Quiz& quiz) {
  std::vector<ContentProblem> out;
  Collector c(out);
  int ki = static_cast<int>(k);
  if (!SubjectDisplayName(quiz.theme)) {
    c.Add(ki, -1, -1, "theme",
          "unknown theme " + to_string(quiz.theme) +
              " (0 Mates, 1 Llengua, 2 Medi, 3 Anglès, 4 Castellà)",
          "matèria desconeguda (" + to_string(quiz.theme) + ")");
  }
  if (quiz.numQuestions <= 0) {
    c.Add(ki, -1, -1, "numQuestions",
          "numQuestions " + to_string(quiz.numQuestions) + ", so a play asks nothing",
          "cada partida ha de fer almenys una pregunta");
  }
  // The size is made signed for this comparison. Against an unsigned size, a numQuestions of -1
  // would turn into a huge number and report every quiz as short. More questions than a play asks
  // are fine.
  if (static_cast<std::int64_t>(quiz.questions.size()) < quiz.numQuestions) {
    c.Add(
        ki, -1, -1, "questions",
        to_string(quiz.questions.size()) + " questions, numQuestions asks for " +
            to_string(quiz.numQuestions),
        (quiz.questions.size() == 1 ? std::string("hi ha 1 pregunta")
                                    : "hi ha " + to_string(quiz.questions.size()) + " preguntes") +
            " i cada partida en fa " + to_string(quiz.numQuestions));
  }
  for (std::size_t j = 0; j < quiz.questions.size(); ++j)
    CheckQuestion(ki, static_cast<int>(j), quiz.questions[j], c);
  return out;
}

// Too few quizzes give one problem with no position, and those present are still checked. Extra
// quizzes are not a problem in themselves, but their contents are checked too.
std::vector<ContentProblem> ContentRules::Problems(const Quizes& content) {
  std::vector<ContentProblem> out;
  const std::size_t needed = ContentSplitter::kQuizSlices;
  if (content.quizes.size() < needed) {
    out.push_back({-1, -1, -1, "quizes",
                   "the content holds " + to_string(content.quizes.size()) + " quizzes, " +
                       to_string(needed) + " are needed",
                   "hi ha " + to_string(content.quizes.size()) + " qüestionaris i en calen " +
                       to_string(needed) + " (un per punt del mapa)"});
  }
  for (std::size_t k = 0; k < content.quizes.size(); ++k) {
    std::vector<ContentProblem> quiz = QuizProblems(k, content.quizes[k]);
    out.insert(out.end(), quiz.begin(), quiz.end());
  }
  return out;
}

namespace {

// `offset` is the content position of the first element of `quizes`, so that a problem's quiz
// number can be turned into an index. For CheckQuiz with k = 7 the vector holds one quiz, and 7 -
// 7 finds it at 0.
std::vector<std::string> Lines(const std::vector<ContentProblem>& problems,
                               const std::vector<Quiz>& quizes, std::size_t offset) {
  std::vector<std::string> lines;
  for (const ContentProblem& p : problems) {
    std::string path;
    if (p.quiz >= 0) {
      path = "quizes[" + to_string(p.quiz) + "]";
      // The title is added only where the quiz itself is at fault, as in quizes[3] "Title"; deeper
      // problems give positions, as in quizes[3].questions[1].answers[0].
      if (p.question < 0) {
        path += " \"" + quizes[static_cast<std::size_t>(p.quiz) - offset].title + "\"";
      } else {
        path += ".questions[" + to_string(p.question) + "]";
        if (p.answer >= 0) path += ".answers[" + to_string(p.answer) + "]";
      }
    }
    // A problem of the whole content has no path, so its text stands alone.
    lines.push_back(path.empty() ? p.text : path + ": " + p.text);
  }
  return lines;
}

}  // namespace

// The quiz is copied into a one-element list because Lines looks titles up in a vector; `k` as the
// offset makes the numbers fit.
std::vector<std::string> ContentRules::CheckQuiz(std::size_t k, const Quiz& quiz) {
  return Lines(QuizProblems(k, quiz), {quiz}, k);
}

std::vector<std::string> ContentRules::Check(const Quizes& content) {
  return Lines(Problems(content), content.quizes, 0);
}

}  // namespace camins
