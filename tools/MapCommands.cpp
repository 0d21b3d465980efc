// camins-tool map check: the map author's test of a layout's waypoint network, by scene name from
// the packaged maps or from a file, before the map ever reaches a pupil.
#include <cstdio>
#include <iostream>
#include <string>

#include "ToolCommands.h"
#include "navigation/MapLayoutCheck.h"
#include "engine/core/AssetsFolder.h"

namespace camins::tool {

int MapCheck(const Args& args) {
  std::string target;
  std::string assetsDir = AssetsFolder::Default();
  bool wellFormed = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--assets" && i + 1 < args.size())
      assetsDir = args[++i];
    else if (target.empty() && args[i].rfind("--", 0) != 0)
      target = args[i];
    else
      wellFormed = false;
  }
  if (!wellFormed || target.empty()) {
    std::fprintf(stderr, "usage: camins-tool map check NAME|FILE [--assets DIR]\n");
    return 2;
  }
  return MapLayoutCheck::Report(target, assetsDir, std::cout);
}

}  // namespace camins::tool
