// The commands of camins-tool; each returns the process's exit status.
#pragma once

#include <string>
#include <vector>

namespace camins::tool {

using Args = std::vector<std::string>;

// map check NAME|FILE [--assets DIR]: one line per fault of a map layout; exit 1 on any.
int MapCheck(const Args& args);

}  // namespace camins::tool
