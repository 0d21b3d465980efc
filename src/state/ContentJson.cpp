// Member-by-name mapping of the content records; see ContentJson.h.
#include "state/ContentJson.h"

namespace camins {

// The names in these mappings must match those ToJson writes below; a name changed on one side
// only would lose its value between writing and reading back.
void MapFields(JsonFields& fields, Answers& answer) {
  fields.String("text", answer.text);
  fields.Int32("correct", answer.correct);
  fields.String("image", answer.image);
}

void MapFields(JsonFields& fields, Questions& question) {
  fields.String("title", question.title);
  fields.String("image", question.image);
  fields.String("audio", question.audio);
  fields.Int32("numAnswers", question.numAnswers);
  fields.Int32("answerType", question.answerType);
  fields.Int32("timer", question.timer);
  fields.Array("answers", question.answers);
}

void MapFields(JsonFields& fields, Quiz& quiz) {
  fields.String("title", quiz.title);
  fields.String("subjectName", quiz.subjectName);
  fields.String("grade", quiz.grade);
  fields.Int32("theme", quiz.theme);
  fields.Int32("character", quiz.character);
  fields.Int32("numQuestions", quiz.numQuestions);
  fields.Array("questions", quiz.questions);
}

void MapFields(JsonFields& fields, Quizes& content) {
  fields.Array("quizes", content.quizes);
}

// ordered_json keeps the order of insertion, so the order of these assignments is the order in the
// output; plain json would sort the names.
nlohmann::ordered_json ToJson(const Answers& answer) {
  nlohmann::ordered_json j;
  j["text"] = answer.text;
  j["correct"] = answer.correct;
  j["image"] = answer.image;
  return j;
}

nlohmann::ordered_json ToJson(const Questions& question) {
  nlohmann::ordered_json j;
  j["title"] = question.title;
  j["image"] = question.image;
  j["audio"] = question.audio;
  j["numAnswers"] = question.numAnswers;
  j["answerType"] = question.answerType;
  j["timer"] = question.timer;
  // Set before the loop so that a question without answers still writes an empty array; otherwise
  // the member would be absent.
  j["answers"] = nlohmann::ordered_json::array();
  for (const Answers& a : question.answers) j["answers"].push_back(ToJson(a));
  return j;
}

// `questions` has to stay last, like `answers` in a question. The array's end is then followed by
// "}"; a member after it would put "]," inside the quiz, the mark that ContentPacker keeps for the
// end of a quiz.
nlohmann::ordered_json ToJson(const Quiz& quiz) {
  nlohmann::ordered_json j;
  j["title"] = quiz.title;
  j["subjectName"] = quiz.subjectName;
  j["grade"] = quiz.grade;
  j["theme"] = quiz.theme;
  j["character"] = quiz.character;
  j["numQuestions"] = quiz.numQuestions;
  j["questions"] = nlohmann::ordered_json::array();
  for (const Questions& q : quiz.questions) j["questions"].push_back(ToJson(q));
  return j;
}

// Gives the plain form, one object around all quizzes. ContentPacker::Pack does not use it: it
// converts each quiz by itself and writes its own brackets.
nlohmann::ordered_json ToJson(const Quizes& content) {
  nlohmann::ordered_json j;
  j["quizes"] = nlohmann::ordered_json::array();
  for (const Quiz& q : content.quizes) j["quizes"].push_back(ToJson(q));
  return j;
}

}  // namespace camins
