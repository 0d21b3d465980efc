// Reads a map layout without trusting it: every member is checked for its type and range, and an
// error names the file and the member's path. Whether the network itself is sound is the map
// check's question, not the reader's.
#include "navigation/MapLayout.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/files/Files.h"
#include "navigation/MapLayoutError.h"
#include "navigation/QuizPointId.h"

namespace camins {

namespace {

using nlohmann::json;

// A map file is a few kilobytes; anything near this is not a map.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
// Applies to every number read through Number, so it also bounds scales, widths, durations and
// angles. The limit itself is allowed.
constexpr float kMaxCoordinate = 10000;
// Counted for each array on its own, not for the file as a whole.
constexpr std::size_t kMaxEntries = 1000;
// Counted in bytes, so text with multi-byte UTF-8 characters reaches it sooner. The message in
// Text spells the number out and has to change with it.
constexpr std::size_t kMaxTextLength = 200;
constexpr int kLastQuizPointId = 21;

// Each check either returns the value or throws, so calls can be nested, as in
// Vec2(Required(...)). The json references handed back point into the caller's tree and are valid
// only as long as that tree is. The path arguments serve the error messages alone.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  // With source "Forest" and path "ground.min[0]" the message starts "map layout Forest:
  // ground.min[0]: ". An empty path, used for the file as a whole, drops the middle part.
  [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
    throw MapLayoutError("map layout " + source_ + ": " + (path.empty() ? "" : path + ": ") + what);
  }

  // Unknown members are refused because a misspelt optional one would otherwise be ignored and its
  // default used unnoticed. Missing members are not noticed here; Required finds those.
  const json& Object(const json& v, const std::string& path,
                     std::initializer_list<const char*> allowed) const {
    if (!v.is_object()) Fail(path, "expected an object");
    for (auto it = v.begin(); it != v.end(); ++it) {
      bool known = false;
      for (const char* name : allowed) known = known || it.key() == name;
      if (!known) Fail(path, "unknown member \"" + it.key() + "\"");
    }
    return v;
  }

  // A member that must be there (JSON null counts as missing).
  const json& Required(const json& obj, const std::string& path, const char* name) const {
    const json* v = Optional(obj, name);
    if (!v) Fail(path, std::string("missing member \"") + name + "\"");
    return *v;
  }
  // Null stands for both an absent member and a JSON null, so the two mean the same to every
  // caller. The value's type is still unchecked.
  static const json* Optional(const json& obj, const char* name) {
    auto it = obj.find(name);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
  }

  // Checks only the array and its length; callers check the entries one by one.
  const json& Array(const json& v, const std::string& path, std::size_t minCount = 0) const {
    if (!v.is_array()) Fail(path, "expected an array");
    if (v.size() < minCount)
      Fail(path, "expected at least " + std::to_string(minCount) + " entries");
    if (v.size() > kMaxEntries) Fail(path, "more than " + std::to_string(kMaxEntries) + " entries");
    return v;
  }

  // The range is tested on the double, before narrowing to float. Whole numbers are accepted as
  // well.
  float Number(const json& v, const std::string& path) const {
    if (!v.is_number()) Fail(path, "expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate)
      Fail(path, "number outside ±" + std::to_string(static_cast<int>(kMaxCoordinate)));
    return static_cast<float>(d);
  }
  // Tested after the narrowing to float, so a value such as 1e-60, which becomes 0 as a float, is
  // refused too.
  float Positive(const json& v, const std::string& path) const {
    float f = Number(v, path);
    if (!(f > 0)) Fail(path, "expected a number above 0");
    return f;
  }

  // A value written as 3.0 is refused, because the JSON library holds it as a floating-point
  // number. The range is compared in 64 bits, so the cast to int cannot cut anything off.
  int Integer(const json& v, const std::string& path, int lo, int hi) const {
    if (!v.is_number_integer()) Fail(path, "expected a whole number");
    auto value = v.get<std::int64_t>();
    if (value < lo || value > hi)
      Fail(path,
           std::to_string(value) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(value);
  }

  std::string Text(const json& v, const std::string& path) const {
    if (!v.is_string()) Fail(path, "expected a text");
    const auto& s = v.get_ref<const std::string&>();
    if (s.empty()) Fail(path, "expected a non-empty text");
    if (s.size() > kMaxTextLength) Fail(path, "text longer than 200 bytes");
    return s;
  }

  // Exactly three entries are needed; a fault in one of them is reported with its index, such as
  // "position[1]".
  Vector3 Vec3(const json& v, const std::string& path) const {
    if (!v.is_array() || v.size() != 3) Fail(path, "expected [x, y, z]");
    return {Number(v[0], path + "[0]"), Number(v[1], path + "[1]"), Number(v[2], path + "[2]")};
  }
  Vector2 Vec2(const json& v, const std::string& path) const {
    if (!v.is_array() || v.size() != 2) Fail(path, "expected [x, y]");
    return {Number(v[0], path + "[0]"), Number(v[1], path + "[1]")};
  }
  // Zero is refused along with negative sizes, and the error names the whole array, not the single
  // component.
  Vector3 PositiveSize(const json& v, const std::string& path) const {
    Vector3 s = Vec3(v, path);
    if (!(s.x > 0 && s.y > 0 && s.z > 0)) Fail(path, "every size must be above 0");
    return s;
  }

 private:
  std::string source_;
};

std::string At(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// Neighbour names are taken as written and not looked up, so a name without a marker passes here
// and is reported by MapLayoutCheck::Faults.
WaypointLayout ReadWaypoint(const Reader& r, const json& v, const std::string& path) {
  r.Object(v, path, {"name", "id", "position", "standingPoint", "neighbors"});
  WaypointLayout w;
  w.name = r.Text(r.Required(v, path, "name"), path + ".name");
  // An authored -1 has the same effect as no ID: QuizPointId then goes by the name.
  if (const json* id = Reader::Optional(v, "id"))
    w.id = r.Integer(*id, path + ".id", -1, kLastQuizPointId);
  w.position = r.Vec3(r.Required(v, path, "position"), path + ".position");
  const json* standing = Reader::Optional(v, "standingPoint");
  // Falls back on the position, which therefore has to be read first.
  w.standingPoint = standing ? r.Vec3(*standing, path + ".standingPoint") : w.position;
  if (const json* list = Reader::Optional(v, "neighbors")) {
    const std::string listPath = path + ".neighbors";
    r.Array(*list, listPath);
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& entry = (*list)[i];
      // A null entry is kept as an empty slot, so the entries after it keep their places: ["A",
      // null, "B"] gives three neighbours.
      if (entry.is_null())
        w.neighbors.emplace_back(std::nullopt);
      else
        w.neighbors.emplace_back(r.Text(entry, At(listPath, i)));
    }
  }
  return w;
}

// The kind is read first because it decides which members are allowed. That is why the object test
// stands on its own here, ahead of the full member check in each branch.
CritterLayout ReadCritter(const Reader& r, const json& v, const std::string& path) {
  if (!v.is_object()) r.Fail(path, "expected an object");
  CritterLayout c;
  const std::string kind = r.Text(r.Required(v, path, "kind"), path + ".kind");
  if (kind == "fox") {
    r.Object(v, path, {"kind", "position", "trigger", "lookAt"});
    c.kind = CritterKind::Fox;
    if (const json* look = Reader::Optional(v, "lookAt")) {
      // "Player" leaves lookAt empty, just as leaving the member out does; only a fixed point is
      // stored.
      if (look->is_string()) {
        if (look->get_ref<const std::string&>() != "Player")
          r.Fail(path + ".lookAt", "expected \"Player\" or [x, y, z]");
      } else {
        c.lookAt = r.Vec3(*look, path + ".lookAt");
      }
    }
  } else if (kind == "bigfoot") {
    r.Object(v, path, {"kind", "position", "trigger", "duration"});
    c.kind = CritterKind::BigFoot;
    if (const json* d = Reader::Optional(v, "duration"))
      c.duration = r.Positive(*d, path + ".duration");
  } else {
    // Fail never returns, so the lines below run only for a known kind, with its members already
    // checked.
    r.Fail(path + ".kind", "unknown critter \"" + kind + "\" (fox, bigfoot)");
  }
  c.position = r.Vec3(r.Required(v, path, "position"), path + ".position");
  c.trigger = r.PositiveSize(r.Required(v, path, "trigger"), path + ".trigger");
  return c;
}

// The reader compares against KindName for each kind listed here, so a new kind must be added both
// here and in KindName before a file can use it.
constexpr DecorationKind kDecorationKinds[] = {
    DecorationKind::Tree,    DecorationKind::Pine,  DecorationKind::Bush,   DecorationKind::Rock,
    DecorationKind::Flowers, DecorationKind::House, DecorationKind::Bridge, DecorationKind::Hill,
    DecorationKind::Lake,    DecorationKind::Field, DecorationKind::River};

// Handles three shapes with different members: rivers have points and a width, areas a position
// and a size, and spots a position and an optional scale.
DecorationLayout ReadDecoration(const Reader& r, const json& v, const std::string& path) {
  if (!v.is_object()) r.Fail(path, "expected an object");
  DecorationLayout d;
  const std::string kind = r.Text(r.Required(v, path, "kind"), path + ".kind");
  bool found = false;
  for (DecorationKind k : kDecorationKinds)
    if (kind == MapLayout::KindName(k)) d.kind = k, found = true;
  if (!found) r.Fail(path + ".kind", "unknown decoration \"" + kind + "\"");

  if (d.kind == DecorationKind::River) {
    r.Object(v, path, {"kind", "points", "width"});
    // A stroke needs two points at the least.
    const json& points = r.Array(r.Required(v, path, "points"), path + ".points", 2);
    for (std::size_t i = 0; i < points.size(); ++i)
      d.points.push_back(r.Vec2(points[i], At(path + ".points", i)));
    d.width = r.Positive(r.Required(v, path, "width"), path + ".width");
    // Position, scale and angle keep their defaults, as a river may not author them.
    return d;
  }
  const bool area = d.kind == DecorationKind::Hill || d.kind == DecorationKind::Lake ||
                    d.kind == DecorationKind::Field;
  // Size and scale exclude each other: a "scale" on a lake or a "size" on a tree is refused as an
  // unknown member.
  if (area)
    r.Object(v, path, {"kind", "position", "size", "angle"});
  else
    r.Object(v, path, {"kind", "position", "scale", "angle"});
  d.position = r.Vec3(r.Required(v, path, "position"), path + ".position");
  if (area) {
    d.size = r.Vec2(r.Required(v, path, "size"), path + ".size");
    if (!(d.size.x > 0 && d.size.y > 0)) r.Fail(path + ".size", "every size must be above 0");
  } else if (const json* s = Reader::Optional(v, "scale")) {
    d.scale = r.Positive(*s, path + ".scale");
  }
  // Optional for areas and spots alike and kept as written, so 450 is not wrapped to 90.
  if (const json* a = Reader::Optional(v, "angle")) d.angle = r.Number(*a, path + ".angle");
  return d;
}

}  // namespace

// Any negative ID counts as not given. The result is not limited to the valid IDs here;
// MapLayoutCheck::Faults tests that.
std::optional<int> WaypointLayout::QuizPointId() const {
  if (id >= 0) return id;
  return QuizPointIdFromName(name);
}

// With a name used twice the first marker wins, as in the Network of the map check. The pointer
// leads into this layout's waypoints and is lost when that vector changes or goes away.
const WaypointLayout* MapLayout::FindWaypoint(const std::string& name) const {
  for (const WaypointLayout& w : waypoints)
    if (w.name == name) return &w;
  return nullptr;
}

// Gives a complete layout or throws at the first fault. Names are not matched against each other,
// so the first point may still name no marker.
MapLayout MapLayout::Parse(const std::string& text, const std::string& source) {
  Reader r(source);
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    r.Fail("", std::string("not valid JSON: ") + e.what());
  }
  r.Object(root, "",
           {"scene", "firstPoint", "ground", "mapLimits", "waypoints", "critters", "decoration"});

  MapLayout map;
  map.scene = r.Text(r.Required(root, "", "scene"), "scene");
  map.firstPoint = r.Text(r.Required(root, "", "firstPoint"), "firstPoint");

  const json& ground = r.Object(r.Required(root, "", "ground"), "ground", {"min", "max"});
  map.groundMin = r.Vec2(r.Required(ground, "ground", "min"), "ground.min");
  map.groundMax = r.Vec2(r.Required(ground, "ground", "max"), "ground.max");
  // Equal bounds are refused too, so the land always has a width and a height above 0.
  if (!(map.groundMin.x < map.groundMax.x && map.groundMin.y < map.groundMax.y))
    r.Fail("ground", "min must lie below and left of max");

  // Fewer than three corners would enclose no area for the camera.
  const json& limits = r.Array(r.Required(root, "", "mapLimits"), "mapLimits", 3);
  for (std::size_t i = 0; i < limits.size(); ++i)
    map.mapLimits.push_back(r.Vec2(limits[i], At("mapLimits", i)));

  const json& waypoints = r.Array(r.Required(root, "", "waypoints"), "waypoints", 1);
  for (std::size_t i = 0; i < waypoints.size(); ++i)
    map.waypoints.push_back(ReadWaypoint(r, waypoints[i], At("waypoints", i)));

  // Critters and decoration may be left out, which leaves their lists empty.
  if (const json* critters = Reader::Optional(root, "critters")) {
    r.Array(*critters, "critters");
    for (std::size_t i = 0; i < critters->size(); ++i)
      map.critters.push_back(ReadCritter(r, (*critters)[i], At("critters", i)));
  }
  if (const json* decoration = Reader::Optional(root, "decoration")) {
    r.Array(*decoration, "decoration");
    for (std::size_t i = 0; i < decoration->size(); ++i)
      map.decoration.push_back(ReadDecoration(r, (*decoration)[i], At("decoration", i)));
  }
  return map;
}

// Without dots and slashes a name cannot lead out of the maps folder: "Forest_2" is a scene name,
// while "Forest.json" and "maps/Forest" are taken as paths. An empty text is no name.
bool MapLayout::IsSceneName(const std::string& text) {
  if (text.empty() || text.size() > kMaxTextLength) return false;
  for (char c : text) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

MapLayout MapLayout::Read(const std::string& nameOrPath, const std::string& assetsDir) {
  const bool byName = IsSceneName(nameOrPath);
  const std::string path =
      byName ? Files::Combine(Files::Combine(assetsDir, "maps"), nameOrPath + ".json") : nameOrPath;
  Reader r(nameOrPath);

  std::error_code ec;
  // With the error code given, a failed query yields false instead of throwing. Folders are turned
  // away here as well.
  if (!std::filesystem::is_regular_file(path, ec)) r.Fail("", "no such file " + path);
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) r.Fail("", "cannot read " + path + ": " + ec.message());
  // Tested before reading, so an oversized file is never loaded into memory.
  if (size > kMaxFileBytes) r.Fail("", path + " is larger than 1 MiB");
  std::optional<std::string> text = Files::ReadAll(path);
  if (!text) r.Fail("", "cannot read " + path);

  MapLayout map = Parse(*text, nameOrPath);
  // A file asked for by scene name must hold that scene, which catches a copied file whose "scene"
  // was left as it was. A file given by path may hold any scene.
  if (byName && map.scene != nameOrPath)
    r.Fail("scene", "holds the map \"" + map.scene + "\", not \"" + nameOrPath + "\"");
  return map;
}

// Only MapLayoutError turns into none; other exceptions pass through to the caller.
std::optional<MapLayout> MapLayout::Load(const std::string& nameOrPath) {
  try {
    return Read(nameOrPath, Engine::Current().paths().assetsDir);
  } catch (const MapLayoutError& e) {
    Log::Error(e.what());
    return std::nullopt;
  }
}

const char* MapLayout::KindName(CritterKind kind) {
  return kind == CritterKind::Fox ? "fox" : "bigfoot";
}

// These names serve as the "kind" in map files, as picture file names and as object names in
// MapDecorationBuilder, so renaming one means changing the files too.
const char* MapLayout::KindName(DecorationKind kind) {
  switch (kind) {
    case DecorationKind::Tree:
      return "tree";
    case DecorationKind::Pine:
      return "pine";
    case DecorationKind::Bush:
      return "bush";
    case DecorationKind::Rock:
      return "rock";
    case DecorationKind::Flowers:
      return "flowers";
    case DecorationKind::House:
      return "house";
    case DecorationKind::Bridge:
      return "bridge";
    case DecorationKind::Hill:
      return "hill";
    case DecorationKind::Lake:
      return "lake";
    case DecorationKind::Field:
      return "field";
    case DecorationKind::River:
      return "river";
  }
  return "?";
}

}  // namespace camins
