// The commands of camins-tool; each returns the process's exit status.
#pragma once

#include <string>
#include <vector>

namespace camins::tool {

using Args = std::vector<std::string>;

// save show FILE: the stored record of a save file as one line of JSON.
int SaveShow(const Args& args);
// save write IN.json OUT: that JSON written as a save file.
int SaveWrite(const Args& args);

}  // namespace camins::tool
