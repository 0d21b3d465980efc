// The real program started on a catalogue it cannot use: the fault is logged once, however often
// the menu is built, and a save file from a good catalogue keeps every row through the run.
#include <gtest/gtest.h>

#include "support/Fixtures.h"

namespace camins::test {
namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ProgramBrokenCatalogue, IsLoggedOnceAndLeavesTheSaveFileWhole) {
  TempDir dir;
  const std::vector<std::uint8_t> played = ReadFixture("nrbf/played3.sav");
  dir.Write("data.sav", std::string(played.begin(), played.end()));
  const std::string before = dir.Read("data.sav");
  const std::string catalogue = dir.Write("catalogue.json", R"({"allModules": [)");
  ProgramResult r = RunCamins(dir, {"--catalogue", catalogue, "--script", "-"}, "frames 3\nquit\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Count(r.err, "Catalogue " + catalogue), 1) << r.err;
  EXPECT_EQ(Count(r.err,
                  "Progress is not saved while the game runs: the catalogue holds no "
                  "modules"),
            1)
      << r.err;
  EXPECT_EQ(dir.Read("data.sav"), before) << "quitting saved a record of no modules";
}

}  // namespace
}  // namespace camins::test
