// Writes content JSON back the way the shipped files are laid out: a quiz's own members on one
// line, then each question on a line of its own, arrays always last in their object.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace camins::tool {

class ContentLayout {
 public:
  // A {"quizes": [...]} document.
  static std::string Document(const nlohmann::ordered_json& doc);
  // The server layout the game's splitter reads: [[{quiz}], [{quiz}], …], with every "]" inside
  // a text written as \u005d.
  static std::string Server(const nlohmann::ordered_json& quizes);
};

}  // namespace camins::tool
