// camins-tool map check: the map author's test of a layout's waypoint network, by scene name from
// the packaged maps or from a file, before the map ever reaches a pupil.
#include <cstdio>
#include <string>

#include "ToolCommands.h"
#include "navigation/MapLayout.h"
#include "navigation/MapLayoutCheck.h"
#include "navigation/MapLayoutError.h"

namespace camins::tool {

int MapCheck(const Args& args) {
  std::string target;
  std::string assetsDir = CAMINS_ASSETS_DIR;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--assets" && i + 1 < args.size()) {
      assetsDir = args[++i];
    } else if (target.empty() && args[i].rfind("--", 0) != 0) {
      target = args[i];
    } else {
      target.clear();
      break;
    }
  }
  if (target.empty()) {
    std::fprintf(stderr, "usage: camins-tool map check NAME|FILE [--assets DIR]\n");
    return 2;
  }

  MapLayout layout;
  try {
    layout = MapLayout::Read(target, assetsDir);
  } catch (const MapLayoutError& e) {
    std::printf("%s\n", e.what());
    return 1;
  }
  const auto faults = MapLayoutCheck::Faults(layout);
  for (const std::string& fault : faults) std::printf("%s: %s\n", target.c_str(), fault.c_str());
  if (!faults.empty()) return 1;
  std::printf("%s: %zu markers, %d links, all reachable from \"%s\"\n", target.c_str(),
              layout.waypoints.size(), MapLayoutCheck::LinkCount(layout),
              layout.firstPoint.c_str());
  return 0;
}

}  // namespace camins::tool
