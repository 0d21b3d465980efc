// Dates as HTTP writes them: "Sun, 06 Nov 1994 08:49:37 GMT".
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace camins::http {

std::string FormatHttpDate(std::time_t time);
// Reads the form FormatHttpDate writes (the one clients send back); nullopt for any other.
std::optional<std::time_t> ParseHttpDate(std::string_view text);

}  // namespace camins::http
