// camins-tool map check, run as a map author would: a shipped map by scene name, a broken draft
// by path, an unreadable file, and a wrong command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/Fixtures.h"

namespace camins {
namespace {

using test::ProgramResult;
using test::RunTool;
using test::TempDir;

TEST(MapCheckCommand, ExitsWithOneOnAnyFaultAndListsThemOnePerLine) {
  for (const char* name : {"MapCicleInicial", "MapCicleMitja", "MapCicleSuperior"}) {
    ProgramResult r = RunTool({"map", "check", name});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, std::string(name) +
                         ": 22 markers, 24 links, all reachable from \"QuizPointUI (1)\"\n");
  }

  const std::string broken = std::string(CAMINS_FIXTURES_DIR) + "/maps/BrokenMap.json";
  ProgramResult r = RunTool({"map", "check", broken});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5) << r.out;
  EXPECT_NE(r.out.find(broken + ": no marker has ID 19\n"), std::string::npos) << r.out;

  TempDir dir;
  const std::string draft = dir.Write("draft.json", R"({"scene": "Draft", "waypoints": 3})");
  r = RunTool({"map", "check", draft});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "map layout " + draft + ": missing member \"firstPoint\"\n");

  // A scene name is looked up only in the maps folder of the assets given.
  dir.Write("maps/Draft.json", R"({"scene": "Draft"})");
  r = RunTool({"map", "check", "Draft", "--assets", dir.File("")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "map layout Draft: missing member \"firstPoint\"\n");

  for (std::vector<std::string> args : {std::vector<std::string>{"map", "check"},
                                        {"map", "check", "A", "B"},
                                        {"map", "check", "A", "--assets"}}) {
    r = RunTool(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: camins-tool map check"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace camins
