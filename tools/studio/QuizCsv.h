// Quizzes as a spreadsheet, one question a row. The columns (named in the first row, in any
// order; the page and the README list them):
//   punt                   the map point, from 1
//   materia                Mates, Llengua, Medi, Anglès or Castellà (or 0 to 4)
//   titol                  the quiz's title
//   preguntes_per_partida  how many questions one play asks
//   pregunta, imatge, so   the question's text and its picture's and sound's addresses
//   temps                  seconds to answer, 0 or empty for no limit
//   tipus                  "text" or "imatge" (picture answers: the answer cells are addresses)
//   correcta               the right answer
//   incorrecta1..3         the wrong answers, at least one
// A quiz's own columns may be left empty after its first row. A table with any bad row gives no
// quizzes at all, and every bad row is named.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "state/Quizes.h"

namespace camins::tool {

struct CsvRowError {
  int row = 0;  // as the spreadsheet numbers it: the names are row 1
  std::string message;
};

class QuizCsv {
 public:
  static constexpr int kMaxPoint = 200;
  static constexpr std::size_t kMaxRows = 20000;

  // Point index (from 0) → its quiz; empty with `errors` set when any row is bad.
  static std::map<int, Quiz> Read(const std::string& text, std::vector<CsvRowError>& errors);
  static std::string Write(const Quizes& content);
};

}  // namespace camins::tool
