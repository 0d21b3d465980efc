// Reads an automation script from a file, or from standard input for "-", and parses it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ScriptCommand.h"

namespace camins::app {

// A script longer than this is not a script.
constexpr std::size_t kMaxScriptBytes = 4 << 20;

// The commands, or none with `error` saying why (unreadable, too long, or one line per bad line).
std::optional<std::vector<ScriptCommand>> LoadScript(const std::string& path, std::string& error);

}  // namespace camins::app
