// Reads the text of an automation script into commands, or into one clear error per bad line.
// Pure: no engine, no files; any bytes at all give commands or errors, never a crash.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"

namespace camins::app {

struct ScriptError {
  int line = 0;
  std::string message;
  // "line 3: ..."
  std::string ToString() const;
};

struct Script {
  std::vector<ScriptCommand> commands;
  std::vector<ScriptError> errors;
  bool ok() const { return errors.empty(); }
};

class ScriptParser {
 public:
  // Largest values a line may ask for: beyond them a script is surely mistyped.
  static constexpr long kMaxFrames = 100'000'000;
  static constexpr double kMaxSeconds = 86'400;
  static constexpr double kMaxCoordinate = 100'000;

  // Every line: blank lines and lines starting with # are skipped; a line with an error gives
  // no command and one error, and the lines after it are still read.
  static Script Parse(std::string_view text);

  // The line quoted in messages: at most this many bytes of it.
  static std::string Excerpt(std::string_view text, std::size_t max = 80);
};

}  // namespace camins::app
