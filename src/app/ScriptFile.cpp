/*
 * Gathers the whole script in memory under a size limit, then hands it to the parser. Reading and
 * parsing failures both come back as no result with a message in `error`, so the caller gets
 * either all commands or none.
 */
#include "app/ScriptFile.h"

#include <fstream>
#include <iostream>

#include "app/ScriptParser.h"

namespace camins::app {

namespace {
constexpr std::size_t kMaxErrorsListed = 20;

enum class ReadResult { Ok, Unreadable, TooLong };

ReadResult ReadAll(std::istream& in, std::string& text) {
  char buf[4096];
  // The last block is usually short, which makes read() fail; gcount() still reports its bytes, so
  // the tail is kept. The next attempt yields 0 and ends the loop.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, std::size_t(in.gcount()));
    // Checking after each block stops an endless input soon after it passes the limit.
    if (text.size() > kMaxScriptBytes) return ReadResult::TooLong;
  }
  // A folder opens as a file but cannot be read.
  return in.bad() ? ReadResult::Unreadable : ReadResult::Ok;
}
}  // namespace

std::optional<std::vector<ScriptCommand>> LoadScript(const std::string& path, std::string& error) {
  std::string text;
  // Stays as it is when the file does not open, which then gives the same message as a failed
  // read.
  ReadResult read = ReadResult::Unreadable;
  if (path == "-") {
    read = ReadAll(std::cin, text);
  } else if (std::ifstream file(path, std::ios::binary); file) {
    read = ReadAll(file, text);
  }
  const std::string name = path == "-" ? "the script on standard input" : "the script " + path;
  if (read == ReadResult::Unreadable) {
    error = "cannot read " + name;
    return std::nullopt;
  }
  if (read == ReadResult::TooLong) {
    error = name + " is longer than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
    return std::nullopt;
  }
  Script script = ScriptParser::Parse(text);
  if (!script.ok()) {
    error = name + " has errors:";
    // Lists the first 20 errors; with 23, the line after the loop adds "and 3 more".
    for (std::size_t i = 0; i < script.errors.size() && i < kMaxErrorsListed; ++i)
      error += "\n  " + script.errors[i].ToString();
    if (script.errors.size() > kMaxErrorsListed)
      error += "\n  and " + std::to_string(script.errors.size() - kMaxErrorsListed) + " more";
    return std::nullopt;
  }
  return std::move(script.commands);
}

}  // namespace camins::app
