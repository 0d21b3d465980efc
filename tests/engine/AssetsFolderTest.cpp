/*
 * Checks how the assets folder is chosen: a folder reached by following the install path from the
 * program's directory wins, and otherwise the built-in path is returned. Choose gets the program,
 * the install path and the built-in path as arguments, so its tests can lay out folders in a
 * temporary directory. The last test calls Default, which takes no arguments.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/AssetsFolder.h"
#include "support/Fixtures.h"

namespace camins {
using test::TempDir;
namespace {

namespace fs = std::filesystem;

// An unpacked install: prefix/bin/camins beside prefix/share/camins.
TEST(AssetsFolder, InstalledFolderBesideTheProgramWinsOverTheBuiltInOne) {
  TempDir dir;
  const fs::path prefix = fs::path(dir.Path()) / "usr";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "camins");
  const fs::path program = prefix / "bin" / "camins";

  EXPECT_EQ(AssetsFolder::Choose(program, "../share/camins", "/built/in"),
            (prefix / "share" / "camins").string());
}

TEST(AssetsFolder, BuiltInFolderWhenNothingIsInstalledBesideTheProgram) {
  TempDir dir;
  // From build/src the install path ../share/camins leads to build/share/camins, which is never
  // created, so the first case falls back.
  const fs::path program = fs::path(dir.Path()) / "build" / "src" / "camins";
  fs::create_directories(program.parent_path());
  struct Case {
    const char* what;
    fs::path program;
    const char* installed;
  } const cases[] = {
      {"no installed folder there", program, "../share/camins"},
      {"no install path built in", program, ""},
      {"program not known", fs::path(), "../share/camins"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AssetsFolder::Choose(c.program, c.installed, "/built/in"), "/built/in") << c.what;
}

// The build tree's own programs run from the checkout's assets, as before installing existed.
TEST(AssetsFolder, ProgramsOfTheBuildTreeUseTheCheckoutsAssets) {
  EXPECT_EQ(AssetsFolder::Default(), CAMINS_ASSETS_DIR);
}

}  // namespace
}  // namespace camins
