// Whole-file reads and writes for camins-tool's commands.
#pragma once

#include <optional>
#include <string>

namespace camins::tool {

// The file's bytes, or nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes through a temporary file renamed over the target, so a failed write leaves the old file.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace camins::tool
