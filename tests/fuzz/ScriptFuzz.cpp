// Fuzz target for the automation script reader: any bytes give commands and errors that each name
// a line of the text, and never a crash or an exception.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ScriptParser.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  const camins::app::Script script = camins::app::ScriptParser::Parse(text);
  CAMINS_FUZZ_CHECK(script.commands.size() + script.errors.size() <= std::size_t(lines),
                    "at most one command or error a line");
  for (const camins::app::ScriptCommand& c : script.commands) {
    CAMINS_FUZZ_CHECK(c.line >= 1 && c.line <= lines, "a command names a line of the text");
    CAMINS_FUZZ_CHECK(!c.source.empty() && c.source[0] != '#', "a command comes from a real line");
    CAMINS_FUZZ_CHECK(c.seconds >= 0 && c.frames >= 0, "no negative time or frame count");
  }
  for (const camins::app::ScriptError& e : script.errors) {
    CAMINS_FUZZ_CHECK(e.line >= 1 && e.line <= lines, "an error names a line of the text");
    CAMINS_FUZZ_CHECK(!e.message.empty() && e.message.size() < 400, "a short, clear message");
  }
  return 0;
}
