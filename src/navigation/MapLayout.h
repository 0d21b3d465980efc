// One map's layout as authored in assets/maps/<SceneName>.json: the waypoints with their marker
// names, positions, standing points and links, the first point, critters, camera limits and
// decoration. The map lies in the x–y plane (z towards the camera, 0 on the ground).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace camins {

struct WaypointLayout {
  std::string name;  // the marker's object name, "QuizPointUI (1)" … "QuizPointUI (22)"
  int id = -1;       // an explicit quiz point ID; -1 takes it from the name
  Vector3 position;
  Vector3 standingPoint;  // where the traveller stands; the position when not authored
  // Marker names in visiting order; none is an empty entry (no link).
  std::vector<std::optional<std::string>> neighbors;

  // The explicit ID, else the one in the name; none when the name holds none.
  std::optional<int> QuizPointId() const;
};

enum class CritterKind { Fox, BigFoot };

struct CritterLayout {
  CritterKind kind = CritterKind::Fox;
  Vector3 position;
  Vector3 trigger;                // size of the trigger volume, centred on the position
  std::optional<Vector3> lookAt;  // fox: a fixed point to look at; none looks at the traveller
  float duration = 1;             // big-foot: seconds of a rise or a sink
};

enum class DecorationKind {
  Tree,
  Pine,
  Bush,
  Rock,
  Flowers,
  House,
  Bridge,
  Hill,
  Lake,
  Field,
  River
};

// A typed shape that the drawing turns into sprites or lines. Spots (trees … bridge) have a
// position, scale and angle; areas (hill, lake, field) add a size; a river is a line of points.
struct DecorationLayout {
  DecorationKind kind = DecorationKind::Tree;
  Vector3 position;
  float scale = 1;
  float angle = 0;  // degrees about the view axis
  Vector2 size;
  std::vector<Vector2> points;
  float width = 0;
};

struct MapLayout {
  std::string scene;               // the map scene's name
  std::string firstPoint;          // marker name where the traveller stands on a first visit
  Vector2 groundMin, groundMax;    // the painted land
  std::vector<Vector2> mapLimits;  // polygon the camera target may not leave
  std::vector<WaypointLayout> waypoints;
  std::vector<CritterLayout> critters;
  std::vector<DecorationLayout> decoration;

  // The waypoint of that marker name; null when there is none.
  const WaypointLayout* FindWaypoint(const std::string& name) const;

  // A layout from JSON text; `source` names it in errors. Throws MapLayoutError.
  static MapLayout Parse(const std::string& json, const std::string& source);
  // A scene name reads assetsDir/maps/<name>.json; anything else is a file path.
  // Throws MapLayoutError.
  static MapLayout Read(const std::string& nameOrPath, const std::string& assetsDir);
  // As Read, from the running engine's assets; a failure is logged and gives none.
  static std::optional<MapLayout> Load(const std::string& nameOrPath);
  // Letters, digits and "_" only: such a name can only ever mean a file in the maps folder.
  static bool IsSceneName(const std::string& text);

  static const char* KindName(CritterKind kind);
  static const char* KindName(DecorationKind kind);
};

}  // namespace camins
