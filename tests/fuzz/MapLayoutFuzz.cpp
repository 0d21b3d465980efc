// Fuzz target for the map layout reader: any text gives a layout within the reader's bounds, or a
// MapLayoutError naming the file, and the author's network check runs on whatever was read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "navigation/MapLayout.h"
#include "navigation/MapLayoutCheck.h"
#include "navigation/MapLayoutError.h"

namespace {
// The limit is inclusive on both sides: 10000 and -10000 pass, while NaN and infinity fail. A
// reader that accepted larger values would trip the checks below.
bool Bounded(float v) {
  return std::isfinite(v) && std::fabs(v) <= 10000;
}
bool Bounded(camins::Vector3 v) {
  return Bounded(v.x) && Bounded(v.y) && Bounded(v.z);
}
bool Bounded(camins::Vector2 v) {
  return Bounded(v.x) && Bounded(v.y);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Declared outside the try block so that the checks after it can use the result.
  camins::MapLayout layout;
  try {
    // Only MapLayoutError counts as a proper refusal; an exception of another type leaves this
    // function uncaught and ends the run.
    layout = camins::MapLayout::Parse(text, "fuzz.json");
  } catch (const camins::MapLayoutError& e) {
    // rfind with position 0 can match only at the start, so this is a prefix test on the name
    // passed to Parse.
    CAMINS_FUZZ_CHECK(std::string(e.what()).rfind("map layout fuzz.json: ", 0) == 0,
                      "an error names the file");
    return 0;
  }
  CAMINS_FUZZ_CHECK(Bounded(layout.groundMin) && Bounded(layout.groundMax), "ground in bounds");
  CAMINS_FUZZ_CHECK(layout.waypoints.size() <= 1000 && layout.decoration.size() <= 1000,
                    "no more entries than the reader allows");
  for (const camins::WaypointLayout& w : layout.waypoints) {
    CAMINS_FUZZ_CHECK(Bounded(w.position) && Bounded(w.standingPoint), "waypoint in bounds");
    // Asks only for some match, not for w itself, so this check alone does not rule out two
    // waypoints with one name.
    CAMINS_FUZZ_CHECK(layout.FindWaypoint(w.name) != nullptr, "every waypoint is found by name");
    (void)w.QuizPointId();
  }
  // The duration need only be finite; zero or a negative value passes here.
  for (const camins::CritterLayout& c : layout.critters)
    CAMINS_FUZZ_CHECK(Bounded(c.position) && Bounded(c.trigger) && std::isfinite(c.duration),
                      "critter in bounds");
  for (const camins::DecorationLayout& d : layout.decoration) {
    CAMINS_FUZZ_CHECK(Bounded(d.position) && std::isfinite(d.scale) && std::isfinite(d.angle),
                      "decoration in bounds");
    for (const camins::Vector2& p : d.points) CAMINS_FUZZ_CHECK(Bounded(p), "river point");
  }
  // Faults are allowed in a layout that was read, so their number is not checked, only that each
  // has some text.
  const auto faults = camins::MapLayoutCheck::Faults(layout);
  for (const std::string& f : faults) CAMINS_FUZZ_CHECK(!f.empty(), "a fault says something");
  // Runs whether or not faults were found, so counting links must cope with a faulty layout.
  CAMINS_FUZZ_CHECK(camins::MapLayoutCheck::LinkCount(layout) >= 0, "a link count");
  return 0;
}
