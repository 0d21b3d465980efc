// Writes content in the server layout that ContentSplitter reads: "[", one one-element array per
// quiz, "]". Safe for any text: a "]" inside a string is written as \u005d, so "]," can only stand
// where a quiz ends.
#pragma once

#include <string>

#include "state/Quizes.h"

namespace camins {

class ContentPacker {
 public:
  // One quiz per line; every quiz is written, the splitter takes the first 22.
  static std::string Pack(const Quizes& content);

  // JSON text with every "]" inside a string value escaped.
  static std::string EscapeClosingBrackets(const std::string& json);
};

}  // namespace camins
