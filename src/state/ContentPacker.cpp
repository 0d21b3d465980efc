// The server layout's writer; see ContentPacker.h.
#include "state/ContentPacker.h"

#include "state/ContentJson.h"

namespace camins {

std::string ContentPacker::EscapeClosingBrackets(const std::string& json) {
  std::string out;
  out.reserve(json.size() + json.size() / 16);
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    char c = json[i];
    if (inString && c == '\\' && i + 1 < json.size()) {
      out.push_back(c);
      out.push_back(json[++i]);
      continue;
    }
    if (c == '"') inString = !inString;
    if (inString && c == ']') {
      out += "\\u005d";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string ContentPacker::Pack(const Quizes& content) {
  std::string out = "[\n";
  for (std::size_t i = 0; i < content.quizes.size(); ++i) {
    // The arrays are each object's last member (ToJson's order), so no "]," falls inside a quiz.
    std::string quiz = ToJson(content.quizes[i])
                           .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    out += "[" + EscapeClosingBrackets(quiz) + "]";
    out += i + 1 < content.quizes.size() ? ",\n" : "\n";
  }
  out += "]\n";
  return out;
}

}  // namespace camins
