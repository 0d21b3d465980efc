// The game master: start-up with and without a save file, scores and positions, saving on quit,
// files for another catalogue, unreadable files, and one instance across menu loads.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/files/Files.h"
#include "presentation/Recolor.h"
#include "state/GameMaster.h"
#include "state/SaveFile.h"
#include "state/Settings.h"
#include "support/Fixtures.h"

namespace camins {
namespace {

// Fills only the scene of each entry: Modules(3) gives "Map0", "Map1" and "Map2", and the
// remaining fields keep their defaults.
std::vector<ModuloData> Modules(int count) {
  std::vector<ModuloData> modules(count);
  for (int i = 0; i < count; ++i) modules[i].scene = "Map" + std::to_string(i);
  return modules;
}

class GameMasterTest : public testing::Test {
 protected:
  // The data folder is pointed at the temporary one before a test can create a game master,
  // because the save path is expected to lie in it as soon as Start returns.
  GameMasterTest() { engine.paths().dataDir = dir.Path(); }

  // Builds the object as a menu scene would, with Settings beside the GameMaster, and fills in the
  // catalogue inside the set-up callback, since the tests expect modulosCount and the loaded
  // progress to be right on return. The reference points into the game object and dies with it, so
  // a test that calls DestroyImmediate must not use it afterwards.
  GameMaster& Start(int modules) {
    GameObject& go = Instantiate(
        [modules](GameObject& o) {
          o.AddComponent<Settings>();
          auto& gm = o.AddComponent<GameMaster>();
          gm.allModules = Modules(modules);
          gm.defaultJsonDataPath = "defaultQuizes";
        },
        nullptr, "GameMaster");
    return *go.GetComponent<GameMaster>();
  }
  std::string SavePath() const { return dir.File("data.sav"); }
  // Decodes the file afresh on each call, so an assertion on the result speaks about what reached
  // the disk and not about the record in memory.
  PlayerDataForSerialization ReadSave() const { return SaveFile().Read(SavePath()); }

  // Members are destroyed in reverse order, so the engine goes first and its folder still exists
  // while it shuts down. Keep dir above engine.
  test::TempDir dir;
  Engine engine;
};

TEST_F(GameMasterTest, FirstRunStartsFreshAndWritesNothingUntilTheFirstSave) {
  GameMaster& gm = Start(3);
  EXPECT_EQ(GameMaster::instance(), &gm);
  EXPECT_EQ(gm.modulosCount, 3);
  EXPECT_EQ(gm.progressPath, SavePath());
  for (int m = 0; m < 3; ++m) {
    // -1 means that no position was ever recorded. It differs from the 0 that ResetModuleProgress
    // leaves behind.
    EXPECT_EQ(gm.GetPlayerPosition(m), -1);
    EXPECT_FALSE(gm.GetProgress(m));
    // A module has 22 quiz points, so 21 is the last valid index.
    EXPECT_EQ(gm.GetQuizScore(m, 21), 0);
  }
  EXPECT_FALSE(Files::Exists(SavePath()));
}

TEST_F(GameMasterTest, TheBestScoreStaysAndEveryResultMarksProgress) {
  GameMaster& gm = Start(2);
  gm.SetPointScore(1, 4, 5);
  // The lower result comes second on purpose: plain overwriting would leave 3 here, while keeping
  // the best leaves 5.
  gm.SetPointScore(1, 4, 3);
  EXPECT_EQ(gm.GetQuizScore(1, 4), 5);
  EXPECT_TRUE(gm.GetProgress(1));
  // Progress is flagged per module, so a result in module 1 must not show up in module 0.
  EXPECT_FALSE(gm.GetProgress(0));
  gm.SetPointScore(0, 0, 0);
  EXPECT_TRUE(gm.GetProgress(0)) << "even a score of 0 is progress";

  gm.SetPlayerPosition(1, 7);
  gm.ResetModuleProgress(1);
  // A reset module stands at point 0 and not at the -1 of a module never played, although its flag
  // is cleared just the same.
  EXPECT_EQ(gm.GetPlayerPosition(1), 0);
  EXPECT_EQ(gm.GetQuizScore(1, 4), 0);
  EXPECT_FALSE(gm.GetProgress(1));
}

TEST_F(GameMasterTest, QuittingRightAfterAResultSavesItWithTheSettings) {
  GameMaster& gm = Start(2);
  gm.SetPointScore(1, 21, 6);
  // The setting is changed on the component directly and nothing calls SaveProgress, so the quit
  // handler has to collect both the score and the settings itself.
  gm.settings->soundON = false;
  engine.application().NotifyQuitting();
  PlayerDataForSerialization stored = ReadSave();
  // The file holds the scores as one flat row of 22 per module. Module 1 begins at 22, so its
  // point 21 sits at 43, the last of 44 values.
  EXPECT_EQ((*stored.nCorrectAnswers)[22 + 21], 6);
  EXPECT_FALSE(stored.soundON);
  EXPECT_TRUE(stored.timeLimit);
}

TEST_F(GameMasterTest, GoingToTheBackgroundSaves) {
  GameMaster& gm = Start(1);
  gm.SetPlayerPosition(0, 3);
  engine.application().NotifyPause(true);
  EXPECT_EQ((*ReadSave().playerPoint)[0], 3);
}

// The browser's storage is flushed on this announcement: a save that failed has nothing to flush.
TEST_F(GameMasterTest, EveryChangeOfTheSaveFolderIsAnnouncedAndAFailedSaveIsNot) {
  GameMaster& gm = Start(1);
  // Counts the announcements over the whole test: 1 after the save, 2 after the reset, and still 2
  // after the failed save.
  int announced = 0;
  engine.application().OnDataSaved([&] { ++announced; });
  gm.SaveProgress();
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(Files::Exists(SavePath()));
  // Deleting the file changes the folder as much as writing it does, so it is announced too.
  gm.ResetProgress();
  EXPECT_EQ(announced, 2);
  EXPECT_FALSE(Files::Exists(SavePath()));

  // The parent folder does not exist, so the write fails. The test relies on the save not creating
  // missing folders.
  gm.progressPath = dir.File("no-such-folder/data.sav");
  // Capturing starts only now, so the single error counted below belongs to the failed save.
  LogCapture log;
  gm.SaveProgress();
  EXPECT_EQ(announced, 2);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(GameMasterTest, ASavedRunComesBackWithItsSettings) {
  {
    GameMaster& gm = Start(2);
    gm.SetPointScore(0, 3, 4);
    gm.settings->repeatSound = false;
    gm.SaveProgress();
    // The first game master has to be gone before the second starts, because only one instance is
    // kept at a time. The inner block ends here so that the dead reference cannot be used later.
    DestroyImmediate(gm.gameObject());
  }
  GameMaster& again = Start(2);
  EXPECT_EQ(again.GetQuizScore(0, 3), 4);
  // The new object has a Settings component of its own, so the value can only have come from the
  // file.
  EXPECT_FALSE(again.settings->repeatSound);
}

TEST_F(GameMasterTest, AFileOfTwoModulesUnderACatalogueOfThreeKeepsEveryRow) {
  {
    GameMaster& gm = Start(2);
    // Two modules give 44 stored scores, with this one at 22 + 5 = 27. Cutting them as 3 x 22
    // would ask for 66 and raise an error, so the load has to cope with the smaller file before it
    // adds a row for module 2.
    gm.SetPointScore(1, 5, 7);
    gm.SetPlayerPosition(1, 9);
    gm.SaveProgress();
    DestroyImmediate(gm.gameObject());
  }
  LogCapture log;
  GameMaster& gm = Start(3);
  EXPECT_EQ(gm.GetQuizScore(1, 5), 7);
  EXPECT_EQ(gm.GetPlayerPosition(1), 9);
  EXPECT_TRUE(gm.GetProgress(1));
  EXPECT_EQ(gm.GetPlayerPosition(2), -1) << "the new module starts fresh";
  EXPECT_FALSE(gm.GetProgress(2));
  // A catalogue that has grown is a normal event: it is reported in the log, but not as an error.
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_TRUE(log.Contains(
      "data.sav holds 2 modules and the catalogue 3; the modules in both keep their progress"));
}

TEST_F(GameMasterTest, AFileOfMoreModulesThanTheCatalogueIsKeptBeforeItShrinks) {
  {
    GameMaster& gm = Start(3);
    gm.SetPointScore(2, 0, 3);
    gm.SaveProgress();
    DestroyImmediate(gm.gameObject());
  }
  GameMaster& gm = Start(2);
  gm.SaveProgress();
  // Module 2 begins at 2 * 22 = 44, so this is its point 0. The two-module save has no such row,
  // which leaves this copy as the one place where the score survives.
  EXPECT_EQ((*SaveFile().Read(SavePath() + ".before-update").nCorrectAnswers)[44], 3);
  EXPECT_EQ(ReadSave().playerPoint->size(), 2u);
}

TEST_F(GameMasterTest, AnUnreadableFileIsKeptAsideAndNeverOverwritten) {
  { std::ofstream(SavePath()) << "not a save file"; }
  // The capture must exist before Start, because the load runs, and logs its error, during
  // start-up.
  LogCapture log;
  GameMaster& gm = Start(2);
  // The assertion is fatal because the next line reads element 0.
  ASSERT_EQ(log.Errors().size(), 1u);
  // rfind with start 0 can match only at the beginning, so this is a prefix test that leaves the
  // rest of the message open.
  EXPECT_EQ(log.Errors()[0].rfind("DeserealizeDATA catch: ", 0), 0u);
  EXPECT_EQ(gm.GetPlayerPosition(0), -1);
  gm.SetPointScore(0, 1, 2);
  gm.SaveProgress();
  // The original bytes must still be there after the save below the old name, while data.sav now
  // holds the new record with the score of 2.
  EXPECT_EQ(Files::ReadAll(SavePath() + ".unreadable"),
            std::optional<std::string>("not a save file"));
  EXPECT_EQ((*ReadSave().nCorrectAnswers)[1], 2);
}

// Found by fuzzing: such files used to be taken as they were, and the menu read past the rows.
TEST_F(GameMasterTest, AFileWithoutAPositionAndAFlagPerModuleIsKeptAsideAndNotUsed) {
  struct Case {
    const char* what;
    NullableArray<std::int32_t> playerPoint;
    NullableArray<bool> haveProgress;
  };
  // The first four rows lack a position or a flag for one of the two modules. The last has enough
  // of both for two modules, but its three positions and five flags contradict each other, and
  // that is refused as well.
  const Case cases[] = {
      {"one position short", std::vector<std::int32_t>{5}, std::vector<bool>{true, true}},
      {"no positions", std::nullopt, std::vector<bool>{true, true}},
      {"one flag short", std::vector<std::int32_t>{5, 6}, std::vector<bool>{true}},
      {"no flags", std::vector<std::int32_t>{5, 6}, std::nullopt},
      {"positions of three modules, flags of five", std::vector<std::int32_t>{5, 6, 7},
       std::vector<bool>(5, true)},
  };
  for (const Case& c : cases) {
    PlayerDataForSerialization stored;
    stored.playerPoint = c.playerPoint;
    stored.haveProgress = c.haveProgress;
    // The 66 scores suffice for two modules in every case, so a refusal can only come from the
    // positions or flags. The value 4 would show up below if a refused file's scores were used
    // after all.
    stored.nCorrectAnswers = std::vector<std::int32_t>(3 * 22, 4);
    // Encoded directly, because the point is to store arrays whose lengths disagree.
    const std::vector<std::uint8_t> bytes = SaveFile::Encode(stored);
    test::WriteBytes(SavePath(), bytes);

    LogCapture log;
    GameMaster& gm = Start(2);
    EXPECT_EQ(
        log.Errors(),
        std::vector<std::string>{"DeserealizeDATA catch: The record does not hold a position and a "
                                 "progress flag for each of the 2 modules."})
        << c.what;
    for (int m = 0; m < 2; ++m) {
      EXPECT_EQ(gm.GetPlayerPosition(m), -1) << c.what;
      EXPECT_EQ(gm.GetQuizScore(m, 21), 0) << c.what;
    }
    auto kept = Files::ReadAll(SavePath() + ".unreadable");
    ASSERT_TRUE(kept) << c.what;
    EXPECT_EQ(*kept, std::string(bytes.begin(), bytes.end())) << c.what;
    // Each case starts without the previous game master and without its kept file. A leftover
    // ".unreadable" could otherwise satisfy the check for the next case.
    DestroyImmediate(gm.gameObject());
    std::filesystem::remove(SavePath() + ".unreadable");
  }
}

TEST_F(GameMasterTest, ResetProgressDeletesTheFileButKeepsTheRecord) {
  GameMaster& gm = Start(1);
  gm.SetPointScore(0, 0, 1);
  gm.SaveProgress();
  LogCapture log;
  gm.ResetProgress();
  // The second call finds no file. It must report that as a plain log line and not fail.
  gm.ResetProgress();
  EXPECT_EQ(log.Plain(),
            (std::vector<std::string>{"Proresso borrado", "No hay progresso que borrar"}));
  // Only the file is deleted: the score stays in memory, so a later save would write it again.
  EXPECT_EQ(gm.GetQuizScore(0, 0), 1);
}

TEST_F(GameMasterTest, SubjectIndexMatchesExactly) {
  GameMaster& gm = Start(1);
  gm.subjectsNames = {"Mates", "Llengua", "Medi", "Anglès", "Castellà"};
  EXPECT_EQ(gm.GetSubjectIndex("Castellà"), 4);
  EXPECT_EQ(gm.GetSubjectIndex("Anglès"), 3);
  // The comparison is case-sensitive, and -1 stands for no match.
  EXPECT_EQ(gm.GetSubjectIndex("mates"), -1);
}

TEST(GameMasterScenes, ReloadingTheMainMenuLeavesOneGameMasterWithTheRunsProgress) {
  test::TempDir dir;
  Engine engine;
  engine.paths().dataDir = dir.Path();
  // The callback runs for every load of the scene, so the second visit to the menu builds a second
  // GameMaster. That one has to give way to the first, which must itself outlive the change to
  // "Map0".
  engine.scenes().Register("MainMenu", [](Scene& s) {
    GameObject& go = s.CreateObject("GameMaster");
    go.AddComponent<Settings>();
    go.AddComponent<GameMaster>().allModules = Modules(2);
  });
  engine.scenes().Register("Map0", [](Scene& s) { s.CreateObject("MapController"); });
  engine.scenes().LoadScene("MainMenu");
  GameMaster* first = GameMaster::instance();
  first->SetPointScore(0, 2, 3);
  engine.scenes().LoadScene("Map0");
  engine.scenes().LoadSceneAsync("MainMenu");
  // The asynchronous load gets two frames to finish before the instances are counted.
  engine.Frame(0.1f);
  engine.Frame(0.1f);
  EXPECT_EQ(FindObjectsOfType<GameMaster>(true).size(), 1u);
  // The count alone would also pass if the newcomer had replaced the first, so the pointer and the
  // score are checked too.
  EXPECT_EQ(GameMaster::instance(), first);
  EXPECT_EQ(first->GetQuizScore(0, 2), 3);
}

}  // namespace
}  // namespace camins

namespace camins {
namespace {

TEST_F(GameMasterTest, TheColourForwardersGoThroughTheSubjectNames) {
  GameObject& go = Instantiate(
      [](GameObject& o) {
        auto& r = o.AddComponent<Recolor>();
        // The red part encodes the index, so subject 3 has 0.3. "Anglès" is the fourth name and
        // must therefore give exactly that colour.
        for (int i = 0; i < 5; ++i) r.subjects.push_back({{i / 10.f, 0, 0, 1}, {}, {}});
        auto& gm = o.AddComponent<GameMaster>();
        gm.subjectsNames = {"Mates", "Llengua", "Medi", "Anglès", "Castellà"};
      },
      nullptr, "GameMaster");
  GameMaster& gm = *go.GetComponent<GameMaster>();
  // The test never assigns recolor: the game master has to find the component on its own object.
  // The assertion is fatal because the colour lookup goes through it.
  ASSERT_NE(gm.recolor, nullptr);
  EXPECT_EQ(gm.GetColorLetter("Anglès"), Color(0.3f, 0, 0, 1));
}

}  // namespace
}  // namespace camins
