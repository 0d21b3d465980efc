// See ContentLayout.h.
#include "ContentLayout.h"

#include "state/ContentPacker.h"

namespace camins::tool {

namespace {

using Json = nlohmann::ordered_json;

std::string Scalar(const Json& j) {
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One line, with a space after every ":" and ","; the arrays of an object come after its other
// members, so the splitter never meets a "]," inside a quiz.
std::string Inline(const Json& j) {
  if (j.is_object()) {
    std::string out = "{";
    bool first = true;
    for (bool arrays : {false, true}) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it->is_array() != arrays) continue;
        out += (first ? "" : ", ") + Scalar(it.key()) + ": " + Inline(*it);
        first = false;
      }
    }
    return out + "}";
  }
  if (j.is_array()) {
    std::string out = "[";
    for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + Inline(j[i]);
    return out + "]";
  }
  return Scalar(j);
}

// A quiz: its members on the first line, its questions one a line below, indented by `indent`.
std::string QuizText(const Json& quiz, const std::string& indent) {
  if (!quiz.is_object() || !quiz.contains("questions") || !quiz["questions"].is_array())
    return Inline(quiz);
  Json head = quiz;
  head.erase("questions");
  std::string out = Inline(head);
  out.pop_back();
  out += std::string(head.empty() ? "" : ", ") + "\"questions\": [";
  const Json& questions = quiz["questions"];
  for (std::size_t i = 0; i < questions.size(); ++i)
    out += "\n" + indent + Inline(questions[i]) + (i + 1 < questions.size() ? "," : "");
  return out + "]}";
}

}  // namespace

std::string ContentLayout::Document(const Json& doc) {
  if (!doc.is_object() || !doc.contains("quizes") || !doc["quizes"].is_array())
    return Inline(doc) + "\n";
  Json rest = doc;
  rest.erase("quizes");
  std::string out = Inline(rest);
  out.pop_back();
  out += std::string(rest.empty() ? "" : ", ") + "\"quizes\": [";
  const Json& quizes = doc["quizes"];
  for (std::size_t i = 0; i < quizes.size(); ++i)
    out += "\n  " + QuizText(quizes[i], "    ") + (i + 1 < quizes.size() ? "," : "");
  return out + "\n]}\n";
}

std::string ContentLayout::Server(const Json& quizes) {
  std::string out = "[\n";
  for (std::size_t i = 0; i < quizes.size(); ++i) {
    out += "[" + ContentPacker::EscapeClosingBrackets(QuizText(quizes[i], "  ")) + "]";
    out += i + 1 < quizes.size() ? ",\n" : "\n";
  }
  return out + "]\n";
}

}  // namespace camins::tool
