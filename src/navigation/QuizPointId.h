// A quiz point marker's ID from its object's name: markers are named "QuizPointUI (1)" to
// "QuizPointUI (22)", a 13-character prefix, the point's number and ")", giving IDs 0 to 21.
#pragma once

#include <optional>
#include <string>

namespace camins {

// The number after the prefix minus 1; none when the name has no number there.
std::optional<int> QuizPointIdFromName(const std::string& name);

// The marker name of an ID: 0 gives "QuizPointUI (1)".
std::string QuizPointName(int id);

}  // namespace camins
