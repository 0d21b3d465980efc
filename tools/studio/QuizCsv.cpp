/*
 * Turns spreadsheet text into quizzes keyed by map point from 0, and content back into such text.
 * Reading first settles which column holds which name, then walks the data rows, building quizzes
 * while it gathers every problem under its row number; if there is a single error, what was built
 * is thrown away. Writing uses the fixed column order and fills in a quiz's own columns on its
 * first row only, which reading takes as unchanged for the rows after it.
 */
#include "QuizCsv.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "CsvTable.h"
#include "state/Subject.h"

namespace camins::tool {

namespace {

// Write fills its cells by position in this list, from 0 for punt to 12 for incorrecta3, so a
// change of order here needs the same change there. Read goes by name.
const char* const kColumns[] = {
    "punt",  "materia", "titol",    "preguntes_per_partida", "pregunta",    "imatge",     "so",
    "temps", "tipus",   "correcta", "incorrecta1",           "incorrecta2", "incorrecta3"};

std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The lambda takes unsigned char because tolower is undefined for the negative values that bytes
// above 127 may have as plain char.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Nine digits at most keeps std::stoi from overflowing: 999999999 still fits an int. Signs, spaces
// and decimal points are refused, while "007" gives 7.
std::optional<int> WholeNumber(const std::string& s, int low, int high) {
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  int v = std::stoi(s);
  if (v < low || v > high) return std::nullopt;
  return v;
}

// Tries a number first, then the display names, then the two spellings without accents, all
// without regard to ASCII case.
std::optional<int> SubjectOf(const std::string& cell) {
  std::string s = Lower(cell);
  if (auto n = WholeNumber(s, 0, 4)) return n;
  for (int t = 0; t < kSubjectCount; ++t)
    if (s == Lower(SubjectDisplayName(t))) return t;
  if (s == "angles") return static_cast<int>(Subject::Angles);
  if (s == "castella") return static_cast<int>(Subject::Castella);
  return std::nullopt;
}

}  // namespace

std::map<int, Quiz> QuizCsv::Read(const std::string& text, std::vector<CsvRowError>& errors) {
  std::string parseError;
  std::optional<std::vector<CsvRow>> rows = CsvTable::Parse(text, parseError);
  if (!rows) {
    // Row 0 stands for the sheet as a whole, when no single row is to blame.
    errors.push_back({0, parseError});
    return {};
  }
  if (rows->empty()) {
    errors.push_back({1, "el full és buit: falta la fila dels noms de les columnes"});
    return {};
  }
  if (rows->size() > kMaxRows) {
    errors.push_back({0, "massa files (com a màxim " + std::to_string(kMaxRows) + ")"});
    return {};
  }
  std::map<std::string, std::size_t> at;
  const CsvRow& names = rows->front();
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string name = Lower(Trim(names[i]));
    // A column without a name is never read, but it still counts towards the width that rows are
    // checked against.
    if (name.empty()) continue;
    if (std::find(std::begin(kColumns), std::end(kColumns), name) == std::end(kColumns)) {
      errors.push_back({1, "columna desconeguda \"" + Trim(names[i]) + "\""});
    } else if (at.count(name)) {
      errors.push_back({1, "la columna \"" + name + "\" hi és dues vegades"});
    } else {
      at[name] = i;
    }
  }
  for (const char* needed : {"punt", "pregunta", "correcta", "incorrecta1"})
    if (!at.count(needed))
      errors.push_back({1, std::string("falta la columna \"") + needed + "\""});
  // Stops before the data rows: without a needed column, each of them would add an error of its
  // own.
  if (!errors.empty()) return {};

  std::map<int, Quiz> quizzes;
  // Whether a row has already given the point its preguntes_per_partida; numQuestions alone cannot
  // tell a given value from a default.
  std::map<int, bool> countGiven;
  for (std::size_t r = 1; r < rows->size(); ++r) {
    const CsvRow& row = (*rows)[r];
    // The sheet counts from 1 and r from 0, so r = 1, the first row under the names, is row 2.
    const int number = static_cast<int>(r) + 1;
    // A column that is absent, or a row too short to reach it, reads as an empty cell, so the
    // optional columns need no checks of their own.
    auto cell = [&](const char* name) {
      auto it = at.find(name);
      return it == at.end() || it->second >= row.size()
                 ? std::string()
                 : CsvTable::Unguarded(Trim(row[it->second]));
    };
    // Blank rows are passed over without an error, and the rows after them keep their sheet
    // numbers.
    if (std::all_of(row.begin(), row.end(), [](const std::string& c) { return Trim(c).empty(); }))
      continue;
    std::vector<std::string> problems;
    if (row.size() > names.size()) problems.push_back("té més cel·les que columnes");
    std::optional<int> point = WholeNumber(cell("punt"), 1, kMaxPoint);
    if (!point)
      problems.push_back("el punt ha de ser un nombre de 1 a " + std::to_string(kMaxPoint));
    Questions q;
    q.title = cell("pregunta");
    q.image = cell("imatge");
    q.audio = cell("so");
    std::string tipus = Lower(cell("tipus"));
    if (tipus.empty() || tipus == "text") {
      q.answerType = 0;
    } else if (tipus == "imatge") {
      q.answerType = 1;
    } else {
      problems.push_back("el tipus ha de ser \"text\" o \"imatge\"");
    }
    std::string temps = cell("temps");
    if (!temps.empty()) {
      if (auto t = WholeNumber(temps, 0, 3600))
        q.timer = *t;
      else
        problems.push_back("el temps ha de ser un nombre de segons (0 sense límit)");
    }
    std::string right = cell("correcta");
    if (right.empty()) problems.push_back("falta la resposta correcta");
    // Reads q.answerType through the reference, so the type must be settled before the first call.
    auto answer = [&](const std::string& s, int correct) {
      Answers a;
      (q.answerType == 1 ? a.image : a.text) = s;
      a.correct = correct;
      return a;
    };
    // Pushed even when empty, so that the size check below speaks of the wrong answers alone:
    // fewer than 2 means none was given.
    q.answers.push_back(answer(right, 1));
    for (const char* wrong : {"incorrecta1", "incorrecta2", "incorrecta3"})
      if (!cell(wrong).empty()) q.answers.push_back(answer(cell(wrong), 0));
    if (q.answers.size() < 2) problems.push_back("cal almenys una resposta incorrecta");
    q.numAnswers = static_cast<int>(q.answers.size());
    if (q.title.empty() && q.image.empty() && q.audio.empty())
      problems.push_back("la pregunta no té text, imatge ni so");

    // A row with other problems still joins its quiz, so that later rows of the point are compared
    // with it.
    if (point) {
      // Must be asked before the next line, where operator[] creates the entry.
      bool first = !quizzes.count(*point - 1);
      Quiz& quiz = quizzes[*point - 1];
      std::string materia = cell("materia");
      if (!materia.empty()) {
        std::optional<int> theme = SubjectOf(materia);
        if (!theme)
          problems.push_back("matèria desconeguda \"" + materia + "\"");
        else if (!first && *theme != quiz.theme)
          problems.push_back("la matèria no és la de les files anteriors del punt " +
                             std::to_string(*point));
        else
          quiz.theme = *theme;
      } else if (first) {
        problems.push_back("falta la matèria a la primera fila del punt " + std::to_string(*point));
      }
      std::string titol = cell("titol");
      if (!titol.empty()) {
        // The title may come on a later row than the first; once set, another one is an error.
        if (!first && !quiz.title.empty() && titol != quiz.title)
          problems.push_back("el títol no és el de les files anteriors del punt " +
                             std::to_string(*point));
        quiz.title = titol;
      }
      std::string count = cell("preguntes_per_partida");
      if (!count.empty()) {
        std::optional<int> n = WholeNumber(count, 1, 100);
        if (!n)
          problems.push_back("preguntes per partida ha de ser un nombre de 1 a 100");
        else if (countGiven[*point - 1] && *n != quiz.numQuestions)
          problems.push_back("preguntes per partida no és el de les files anteriors del punt " +
                             std::to_string(*point));
        else
          quiz.numQuestions = *n, countGiven[*point - 1] = true;
      }
      quiz.questions.push_back(std::move(q));
    }
    for (std::string& p : problems) errors.push_back({number, std::move(p)});
  }
  if (!errors.empty()) return {};
  if (quizzes.empty()) {
    errors.push_back({2, "el full no té cap pregunta"});
    return {};
  }
  // Without a given count, a play asks 5 questions or as many as there are: 3 questions give 3,
  // and 12 give 5.
  for (auto& [k, quiz] : quizzes) {
    if (!countGiven[k])
      quiz.numQuestions = std::min<int>(5, static_cast<int>(quiz.questions.size()));
    if (const char* name = SubjectDisplayName(quiz.theme)) quiz.subjectName = name;
  }
  return quizzes;
}

// The point is the quiz's position plus 1. A quiz without questions gives no row, and those after
// it keep their numbers.
std::string QuizCsv::Write(const Quizes& content) {
  std::vector<CsvRow> rows;
  rows.emplace_back(std::begin(kColumns), std::end(kColumns));
  for (std::size_t k = 0; k < content.quizes.size(); ++k) {
    const Quiz& quiz = content.quizes[k];
    bool first = true;
    for (const Questions& q : quiz.questions) {
      CsvRow row(std::size(kColumns));
      row[0] = std::to_string(k + 1);
      if (first) {
        const char* name = SubjectDisplayName(quiz.theme);
        // A theme without a display name is written as its number.
        row[1] = name ? name : std::to_string(quiz.theme);
        row[2] = quiz.title;
        row[3] = std::to_string(quiz.numQuestions);
      }
      first = false;
      row[4] = q.title;
      row[5] = q.image;
      row[6] = q.audio;
      row[7] = std::to_string(q.timer);
      row[8] = q.answerType == 1 ? "imatge" : "text";
      // Wrong answers fill cells 10 to 12 in order; the bound below keeps a longer list from
      // writing past the row.
      std::size_t wrong = 10;
      for (const Answers& a : q.answers) {
        const std::string& s = q.answerType == 1 ? a.image : a.text;
        if (a.correct == 1 && row[9].empty())
          row[9] = s;
        else if (wrong < row.size())
          row[wrong++] = s;
      }
      rows.push_back(std::move(row));
    }
  }
  return CsvTable::Write(rows);
}

}  // namespace camins::tool
