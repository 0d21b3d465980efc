// The commands of camins-tool; each returns the process's exit status.
#pragma once

#include <string>
#include <vector>

namespace camins::tool {

using Args = std::vector<std::string>;

}  // namespace camins::tool
