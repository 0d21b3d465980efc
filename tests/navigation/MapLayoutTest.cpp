// Map layouts: the shipped maps read and pass the check, the reader refuses bad files with the
// member at fault, the check reports each network fault, and the builder makes the waypoints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "navigation/Graph.h"
#include "navigation/MapLayout.h"
#include "navigation/MapLayoutCheck.h"
#include "navigation/MapLayoutError.h"
#include "navigation/QuizPointId.h"
#include "navigation/WaypointBuilder.h"

namespace camins {
namespace {

// Drives a map's text from reading to a working network. Parse and Read turn JSON into a MapLayout
// or throw MapLayoutError, while Load logs the failure and returns nothing. They judge the form of
// the file only; whether the markers make a usable network is for MapLayoutCheck::Faults, and
// Report prints its result for one target. WaypointBuilder::Build then makes game objects from a
// layout, and the tests run one engine frame before they look at the links. Many expectations
// compare whole messages, so wording and order count.
const char* const kShippedMaps[] = {"MapCicleInicial", "MapCicleMitja", "MapCicleSuperior"};

// The result has a folder and an extension, so MapLayout takes it as a path and not as a scene
// name to look up among the shipped maps.
std::string Fixture(const std::string& name) {
  return std::string(CAMINS_FIXTURES_DIR) + "/maps/" + name;
}

TEST(QuizPointId, ComesFromTheNumberAfterTheThirteenCharacterPrefix) {
  // The prefix is skipped by length and not by content, so "Waypoint-AB (5)" gives 4. At most two
  // digits are read: "(123)" is taken as 12 and gives 11. The ID is one less than the number
  // shown. A name shorter than the prefix, or with no digit after it, gives no ID.
  const std::pair<const char*, std::optional<int>> cases[] = {{"QuizPointUI (1)", 0},
                                                              {"QuizPointUI (7)", 6},
                                                              {"QuizPointUI (12)", 11},
                                                              {"QuizPointUI (22)", 21},
                                                              {"Waypoint-AB (5)", 4},
                                                              {"QuizPointUI (123)", 11},
                                                              {"QuizPointUI (x)", std::nullopt},
                                                              {"QuizPointUI ()", std::nullopt},
                                                              {"QuizPoint", std::nullopt}};
  for (auto& [name, id] : cases) EXPECT_EQ(QuizPointIdFromName(name), id) << name;
  EXPECT_EQ(QuizPointName(21), "QuizPointUI (22)");
}

TEST(MapLayout, ShippedMapsAreSoundAndDifferent) {
  std::set<std::vector<float>> shapes;
  for (const char* name : kShippedMaps) {
    SCOPED_TRACE(name);
    // Read throws on a bad file, which ends the whole test, while a failed EXPECT below still lets
    // the remaining maps be looked at.
    MapLayout map = MapLayout::Read(name, CAMINS_ASSETS_DIR);
    EXPECT_EQ(map.scene, name);
    // Comparing with an empty list, rather than asking for its size, makes a failure print the
    // faults themselves.
    EXPECT_EQ(MapLayoutCheck::Faults(map), std::vector<std::string>{});
    ASSERT_EQ(map.waypoints.size(), 22u);
    EXPECT_NE(map.FindWaypoint(map.firstPoint), nullptr);
    // Loops and branches: more links than a chain, and at least one dead end or fork.
    EXPECT_GT(MapLayoutCheck::LinkCount(map), 21);
    int foxes = 0, bigfeet = 0;
    // The conditional picks which counter to raise. Whatever is not a fox counts as a bigfoot, so
    // a new critter kind would have to be told apart here.
    for (const CritterLayout& c : map.critters) (c.kind == CritterKind::Fox ? foxes : bigfeet)++;
    EXPECT_EQ(foxes, 1);
    EXPECT_EQ(bigfeet, 1);
    EXPECT_GE(map.mapLimits.size(), 3u);
    EXPECT_FALSE(map.decoration.empty());
    // The x and y of the markers in file order, 44 numbers for 22 markers, stand for the map's
    // shape when maps are compared.
    std::vector<float> shape;
    for (const WaypointLayout& w : map.waypoints) {
      // The comparisons are strict: a marker exactly on the edge of the ground fails.
      EXPECT_TRUE(w.position.x > map.groundMin.x && w.position.x < map.groundMax.x &&
                  w.position.y > map.groundMin.y && w.position.y < map.groundMax.y)
          << w.name;
      shape.push_back(w.position.x);
      shape.push_back(w.position.y);
    }
    shapes.insert(shape);
  }
  // The set drops equal shapes, so a map copied under another name would leave fewer shapes than
  // maps.
  EXPECT_EQ(shapes.size(), std::size(kShippedMaps));
}

TEST(MapLayout, ReadsEveryMember) {
  // The second argument is a label for error messages and need not match the scene. This text has
  // two markers and a first point that names neither of them; Parse accepts it because network
  // faults are not its concern.
  const MapLayout map = MapLayout::Parse(R"j({
    "scene": "Tiny", "firstPoint": "QuizPointUI (2)",
    "ground": {"min": [0, 0], "max": [40, 20]},
    "mapLimits": [[2, 2], [38, 2], [20, 18]],
    "waypoints": [
      {"name": "QuizPointUI (1)", "position": [5, 6, 0], "standingPoint": [5, 4.5, 0],
       "neighbors": ["QuizPointUI (2)", null]},
      {"name": "Start", "id": 1, "position": [15, 6, 0.5]}],
    "critters": [
      {"kind": "fox", "position": [10, 8, 0], "trigger": [6, 4, 2], "lookAt": "Player"},
      {"kind": "fox", "position": [12, 8, 0], "trigger": [6, 4, 2], "lookAt": [1, 2, 3]},
      {"kind": "bigfoot", "position": [30, 12, 0], "trigger": [5, 5, 5], "duration": 0.5}],
    "decoration": [
      {"kind": "pine", "position": [1, 1, 0], "scale": 1.5, "angle": 10},
      {"kind": "lake", "position": [20, 10, 0], "size": [8, 4]},
      {"kind": "river", "points": [[0, 0], [10, 5], [20, 0]], "width": 2}]})j",
                                         "tiny");
  ASSERT_EQ(map.waypoints.size(), 2u);
  const WaypointLayout& a = map.waypoints[0];
  // No "id" is given here, so it comes from the name: 1 becomes 0.
  EXPECT_EQ(a.QuizPointId(), 0);
  EXPECT_EQ(a.standingPoint, Vector3(5, 4.5f, 0));
  ASSERT_EQ(a.neighbors.size(), 2u);
  EXPECT_EQ(a.neighbors[0], "QuizPointUI (2)");
  // A null neighbour keeps its place in the list as an empty entry and is not dropped.
  EXPECT_EQ(a.neighbors[1], std::nullopt);
  const WaypointLayout& b = map.waypoints[1];
  // "Start" carries no number, so the ID can only come from the "id" member.
  EXPECT_EQ(b.QuizPointId(), 1);
  EXPECT_EQ(b.standingPoint, b.position);  // defaults to the marker
  // "Player" is stored as no value, and a fixed point as its coordinates. Code that reads lookAt
  // must take the empty case as the player.
  EXPECT_EQ(map.critters[0].lookAt, std::nullopt);
  EXPECT_EQ(map.critters[1].lookAt, Vector3(1, 2, 3));
  EXPECT_EQ(map.critters[2].kind, CritterKind::BigFoot);
  EXPECT_FLOAT_EQ(map.critters[2].duration, 0.5f);
  EXPECT_EQ(map.decoration[0].kind, DecorationKind::Pine);
  EXPECT_FLOAT_EQ(map.decoration[0].scale, 1.5f);
  EXPECT_FLOAT_EQ(map.decoration[1].size.x, 8);
  EXPECT_EQ(map.decoration[2].points.size(), 3u);
  EXPECT_EQ(map.mapLimits.size(), 3u);
}

// A minimal sound document with one member replaced by `patch` (a JSON object merged in).
std::string Document(const std::string& waypoint, const std::string& extra = "") {
  // The waypoint text goes inside the array as it is. The extra text follows the closing bracket,
  // so it has to begin with its own comma.
  return R"j({"scene": "T", "firstPoint": "QuizPointUI (1)",
    "ground": {"min": [0, 0], "max": [10, 10]}, "mapLimits": [[0, 0], [10, 0], [5, 5]],
    "waypoints": [)j" +
         waypoint + "]" + extra + "}";
}

TEST(MapLayout, RefusesBadFilesNamingTheMember) {
  // Used where the planted fault lies outside the waypoints, so that nothing before it can be
  // refused first.
  const std::string good = R"j({"name": "QuizPointUI (1)", "position": [1, 2, 0]})j";
  // Each pair is a text and a part of the message it must cause. The message gives the path to the
  // member, with list positions counted from 0. An "id" may run from -1 to 21, so -5 and 22 are
  // both refused. Unknown members are refused too, which is how the spelling "neighbours" is
  // caught instead of leaving a marker silently without links.
  const std::pair<std::string, std::string> cases[] = {
      {"{\"scene\": ", "not valid JSON"},
      {"[1, 2]", "expected an object"},
      {R"j({"scene": "T"})j", "missing member \"firstPoint\""},
      {Document(R"j({"name": "QuizPointUI (1)", "position": "here"})j"),
       "waypoints[0].position: expected [x, y, z]"},
      {Document(R"j({"name": "QuizPointUI (1)", "position": [1, 2]})j"),
       "waypoints[0].position: expected [x, y, z]"},
      {Document(R"j({"name": "QuizPointUI (1)", "position": [1, true, 0]})j"),
       "waypoints[0].position[1]: expected a number"},
      {Document(R"j({"name": "QuizPointUI (1)", "position": [1, 1e9, 0]})j"),
       "waypoints[0].position[1]: number outside"},
      {Document(R"j({"name": "QuizPointUI (1)", "id": 22, "position": [1, 2, 0]})j"),
       "waypoints[0].id: 22 is outside -1..21"},
      {Document(R"j({"name": "QuizPointUI (1)", "id": -5, "position": [1, 2, 0]})j"),
       "waypoints[0].id: -5 is outside -1..21"},
      {Document(R"j({"name": "QuizPointUI (1)", "id": 2.5, "position": [1, 2, 0]})j"),
       "waypoints[0].id: expected a whole number"},
      {Document(R"j({"name": 7, "position": [1, 2, 0]})j"), "waypoints[0].name: expected a text"},
      {Document(R"j({"name": "QuizPointUI (1)", "position": [1, 2, 0], "neighbors": [3]})j"),
       "waypoints[0].neighbors[0]: expected a text"},
      {Document(R"j({"name": "QuizPointUI (1)", "position": [1, 2, 0], "neighbours": []})j"),
       "waypoints[0]: unknown member \"neighbours\""},
      {Document(good, R"j(, "critters": [{"kind": "owl", "position": [0, 0, 0]}])j"),
       "critters[0].kind: unknown critter \"owl\""},
      {Document(good, R"j(, "critters": [{"kind": "fox", "position": [0, 0, 0],
                 "trigger": [1, 0, 1]}])j"),
       "critters[0].trigger: every size must be above 0"},
      {Document(good, R"j(, "critters": [{"kind": "fox", "position": [0, 0, 0],
                 "trigger": [1, 1, 1], "lookAt": "Fox"}])j"),
       "critters[0].lookAt: expected \"Player\" or [x, y, z]"},
      {Document(good, R"j(, "decoration": [{"kind": "river", "points": [[0, 0]], "width": 1}])j"),
       "decoration[0].points: expected at least 2 entries"},
      {Document(good, R"j(, "decoration": [{"kind": "hill", "position": [0, 0, 0]}])j"),
       "decoration[0]: missing member \"size\""},
      {Document(good, R"j(, "decoration": [{"kind": "tree", "position": [0, 0, 0],
                 "size": [1, 1]}])j"),
       "decoration[0]: unknown member \"size\""},
      {Document(good, R"j(, "extra": 1)j"), "unknown member \"extra\""},
  };
  for (auto& [text, expected] : cases) {
    try {
      MapLayout::Parse(text, "case");
      // Reached only when Parse did not throw. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const MapLayoutError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos)
          << e.what() << "\n  expected: " << expected;
      // With a start position of 0, rfind can match only at the beginning, so this checks that the
      // message opens with the label given to Parse.
      EXPECT_EQ(std::string(e.what()).rfind("map layout case: ", 0), 0u) << e.what();
    }
  }
}

TEST(MapLayout, ANameOnlyReadsTheMapsFolderAndMustMatchTheScene) {
  // Letters, digits and underscores make a scene name. Slashes, dots, spaces and the empty text do
  // not, so a name cannot lead out of the maps folder.
  for (const char* name : {"MapCicleMitja", "Map_2"}) EXPECT_TRUE(MapLayout::IsSceneName(name));
  for (const char* name : {"", "../MapCicleMitja", "maps/x", "Map.json", "a b"})
    EXPECT_FALSE(MapLayout::IsSceneName(name)) << name;

  const std::string dir = ::testing::TempDir() + "/camins_map_assets";
  std::filesystem::create_directories(dir + "/maps");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before Read opens it. The file is called Other but its scene is "T", which sets up the
  // mismatch below.
  std::ofstream(dir + "/maps/Other.json")
      << Document(R"j({"name": "QuizPointUI (1)", "position": [1, 2, 0]
})j");
  // EXPECT_THROW looks only at the type of the exception. The inner try checks the message first
  // and then throws it again for the outer check.
  EXPECT_THROW(
      {
        try {
          MapLayout::Read("Other", dir);
        } catch (const MapLayoutError& e) {
          EXPECT_NE(std::string(e.what()).find("holds the map \"T\", not \"Other\""),
                    std::string::npos);
          throw;
        }
      },
      MapLayoutError);
  // By path, any scene name is fine.
  EXPECT_EQ(MapLayout::Read(dir + "/maps/Other.json", dir).scene, "T");
  EXPECT_THROW(MapLayout::Read("Missing", dir), MapLayoutError);

  // One byte more than 1 MiB, 1,048,577 spaces, must be refused with the same error type as other
  // bad files.
  std::ofstream(dir + "/huge.json") << std::string((1 << 20) + 1, ' ');
  EXPECT_THROW(MapLayout::Read(dir + "/huge.json", dir), MapLayoutError);
}

TEST(MapLayout, LoadLogsAFailureAndGoesOn) {
  Engine engine;
  LogCapture log;
  // The error that Read would throw becomes an empty result here, so a caller has to test the
  // result before using it.
  EXPECT_EQ(MapLayout::Load(Fixture("NotJson.json")), std::nullopt);
  // Exactly one line is logged for one failure. The assertion also guards the access to the first
  // entry below.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0].rfind("map layout " + Fixture("NotJson.json") + ": not valid JSON", 0),
            0u)
      << log.Errors()[0];
  EXPECT_TRUE(MapLayout::Load("MapCicleInicial"));
}

// A sound 22-marker chain to break one way at a time.
MapLayout Chain() {
  MapLayout map;
  map.scene = "Chain";
  map.firstPoint = QuizPointName(0);
  // Marker id stands at x = 4 * id. For id 5 that is "QuizPointUI (6)" at x = 20, listing
  // "QuizPointUI (5)". The ground and the map limits keep their defaults, which Faults does not
  // report.
  for (int id = 0; id < 22; ++id) {
    WaypointLayout w;
    w.name = QuizPointName(id);
    w.position = {static_cast<float>(id * 4), 0, 0};
    // Each link is authored by the later marker only: completion must make it two-way.
    if (id > 0) w.neighbors.push_back(QuizPointName(id - 1));
    map.waypoints.push_back(w);
  }
  return map;
}

TEST(MapLayoutCheck, ReportsEachNetworkFault) {
  struct Case {
    const char* what;
    std::function<void(MapLayout&)> breakIt;
    std::vector<std::string> faults;
  };
  // The expected lists are exact, and their order is that of the checks: the marker count, names
  // and IDs, IDs nobody has, links to unknown names, then reach. One break can cause several
  // faults: renaming the first marker also spoils the link that marker 2 lists, which cuts off the
  // other 21. In the cut network marker 22 still hangs on 21, so both are reported. With an
  // unknown first point there is nowhere to start from, and no marker is reported as out of reach.
  const Case cases[] = {
      {"sound, with an empty entry",
       [](MapLayout& m) { m.waypoints[3].neighbors.emplace_back(); },
       {}},
      {"a marker missing",
       [](MapLayout& m) { m.waypoints.pop_back(); },
       {"21 markers, expected 22", "no marker has ID 21"}},
      {"an ID out of range",
       [](MapLayout& m) { m.waypoints[21].name = "QuizPointUI (23)"; },
       {"marker \"QuizPointUI (23)\" has ID 22, outside 0-21", "no marker has ID 21"}},
      {"an ID twice",
       [](MapLayout& m) { m.waypoints[21].id = 4; },
       {"ID 4 is used by \"QuizPointUI (5)\" and \"QuizPointUI (22)\"", "no marker has ID 21"}},
      {"a name twice",
       [](MapLayout& m) { m.waypoints[21].name = QuizPointName(4); },
       {"marker name \"QuizPointUI (5)\" is used more than once",
        "ID 4 is used by \"QuizPointUI (5)\" and \"QuizPointUI (5)\"", "no marker has ID 21"}},
      {"a name without a number",
       [](MapLayout& m) { m.waypoints[0].name = m.firstPoint = "Start"; },
       {"marker \"Start\" has no quiz point number in its name",
        "no marker has ID 0",
        "marker \"QuizPointUI (2)\" lists \"QuizPointUI (1)\", which is not a marker",
        "marker \"QuizPointUI (2)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (3)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (4)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (5)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (6)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (7)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (8)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (9)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (10)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (11)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (12)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (13)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (14)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (15)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (16)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (17)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (18)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (19)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (20)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (21)\" cannot be reached from \"Start\"",
        "marker \"QuizPointUI (22)\" cannot be reached from \"Start\""}},
      {"a link to nothing",
       [](MapLayout& m) { m.waypoints[6].neighbors.push_back("QuizPointUI (40)"); },
       {"marker \"QuizPointUI (7)\" lists \"QuizPointUI (40)\", which is not a marker"}},
      {"a cut network",
       [](MapLayout& m) { m.waypoints[20].neighbors.clear(); },
       {"marker \"QuizPointUI (21)\" cannot be reached from \"QuizPointUI (1)\"",
        "marker \"QuizPointUI (22)\" cannot be reached from \"QuizPointUI (1)\""}},
      {"no first point",
       [](MapLayout& m) { m.firstPoint = "QuizPointUI (0)"; },
       {"the first point \"QuizPointUI (0)\" is not a marker"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new chain for each case, so that one break does not add to the next.
    MapLayout map = Chain();
    c.breakIt(map);
    EXPECT_EQ(MapLayoutCheck::Faults(map), c.faults);
  }
}

TEST(MapLayoutCheck, ReportGivesOneLinePerFaultAndTheExitStatus) {
  struct Case {
    std::string target;
    int status;
    std::string output;
  };
  const std::string broken = Fixture("BrokenMap.json");
  // An empty output means that only the opening of the message is compared. Unreadable targets are
  // written to the stream and give status 1 instead of throwing. For the shipped map, 21 links
  // would join 22 markers without a loop, so 24 links mean three more than that.
  const Case cases[] = {
      {"MapCicleSuperior", 0,
       "MapCicleSuperior: 22 markers, 24 links, all reachable from \"QuizPointUI (1)\"\n"},
      {broken, 1,
       broken + ": ID 3 is used by \"QuizPointUI (4)\" and \"QuizPointUI (20)\"\n" + broken +
           ": no marker has ID 19\n" + broken +
           ": marker \"QuizPointUI (7)\" lists \"QuizPointUI (30)\", which is not a marker\n" +
           broken + ": marker \"QuizPointUI (21)\" cannot be reached from \"QuizPointUI (1)\"\n" +
           broken + ": marker \"QuizPointUI (22)\" cannot be reached from \"QuizPointUI (1)\"\n"},
      {Fixture("NotJson.json"), 1, ""},
      {"NoSuchMap", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    std::ostringstream out;
    EXPECT_EQ(MapLayoutCheck::Report(c.target, CAMINS_ASSETS_DIR, out), c.status);
    if (!c.output.empty())
      EXPECT_EQ(out.str(), c.output);
    else
      EXPECT_EQ(out.str().rfind("map layout " + c.target + ": ", 0), 0u) << out.str();
  }
}

TEST(WaypointBuilder, MakesLinkedWaypointsWithStandingPoints) {
  Engine engine;
  LogCapture log;
  // Marker 1 lists an unknown name, and marker 2 lists nobody and is named only by marker 3. One
  // text thus tries both a bad link and the completion of one-sided links.
  MapLayout map = MapLayout::Parse(R"j({
    "scene": "Tiny", "firstPoint": "QuizPointUI (1)",
    "ground": {"min": [0, 0], "max": [40, 20]}, "mapLimits": [[2, 2], [38, 2], [20, 18]],
    "waypoints": [
      {"name": "QuizPointUI (1)", "position": [5, 6, 0], "standingPoint": [5, 4.5, 0],
       "neighbors": ["QuizPointUI (3)", "QuizPointUI (9)"]},
      {"name": "QuizPointUI (2)", "position": [15, 6, 0]},
      {"name": "QuizPointUI (3)", "position": [25, 6, 0], "neighbors": ["QuizPointUI (2)"]}]
})j",
                                   "tiny");
  GameObject& parent = GameObject::Create("QuizPoints");
  parent.transform().SetPosition({100, 0, 0});  // world positions stay what the file says
  std::vector<NodeComponent*> nodes = WaypointBuilder::Build(map, parent);
  ASSERT_EQ(nodes.size(), 3u);
  // Build reports the unknown name in the log and still makes the three waypoints.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"map layout Tiny: marker \"QuizPointUI (1)\" "
                                                   "lists \"QuizPointUI (9)\", which is not a "
                                                   "marker"});
  // The links are completed when the waypoints run their first frame, so edges and two-way
  // neighbours are looked at only after it.
  engine.Frame(1.f / 60);

  EXPECT_EQ(nodes[0]->gameObject().name(), "QuizPointUI (1)");
  EXPECT_EQ(nodes[0]->gameObject().parent(), &parent);
  // If the parent's offset were added, x would be 125 here.
  EXPECT_EQ(nodes[2]->transform().position(), Vector3(25, 6, 0));
  GameObject* standing = nodes[0]->gameObject().Find(WaypointBuilder::kStandingPointName);
  ASSERT_NE(standing, nullptr);
  EXPECT_EQ(standing->transform().position(), Vector3(5, 4.5f, 0));
  // The unknown name is an empty entry; the one-sided links are now two-way.
  ASSERT_EQ(nodes[0]->neighbors.size(), 2u);
  // The unknown name still holds position 1 but gets no edge, so two neighbours go with one edge.
  // Code that walks the neighbours must expect empty entries.
  EXPECT_EQ(nodes[0]->neighbors[1].Get(), nullptr);
  EXPECT_EQ(nodes[0]->edges.size(), 1u);
  EXPECT_TRUE(nodes[1]->HasNeighbor(*nodes[2]));
  EXPECT_TRUE(nodes[2]->HasNeighbor(*nodes[0]));
  auto path = Graph::Breadthwise(nodes[0], nodes[1]);
  ASSERT_TRUE(path);
  // Markers 1 and 2 share no link, so the shortest way goes through marker 3. Its second step uses
  // the link as marker 3 lists it.
  EXPECT_EQ(*path, (std::vector<NodeComponent*>{nodes[0], nodes[2], nodes[1]}));
}

TEST(WaypointBuilder, ShippedMapsBuildConnectedNetworks) {
  for (const char* name : kShippedMaps) {
    SCOPED_TRACE(name);
    // Declared inside the loop so that each map is built under its own engine.
    Engine engine;
    MapLayout map = MapLayout::Read(name, CAMINS_ASSETS_DIR);
    std::vector<NodeComponent*> nodes = WaypointBuilder::Build(map, GameObject::Create("Points"));
    engine.Frame(1.f / 60);
    for (NodeComponent* n : nodes) {
      // The entry is used without a test for empty, so a null neighbour in a shipped map would
      // break this loop.
      for (auto& m : n->neighbors) EXPECT_TRUE(m->HasNeighbor(*n));  // two-way
      EXPECT_EQ(n->edges.size(), n->neighbors.size());
      // One search runs from the first marker outwards and the other runs back, so both directions
      // and both kinds of search are tried. For the first marker itself, a path from a point to
      // itself must also count as found.
      EXPECT_TRUE(Graph::Breadthwise(nodes[0], n));
      EXPECT_TRUE(Graph::Depthwise(n, nodes[0]));
    }
  }
}

}  // namespace
}  // namespace camins
