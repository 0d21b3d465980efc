// Saving when the disk lets the game down: a save that fails at any step, a full disk, links
// planted in the data folder, an unreadable file that cannot be copied; nothing saved is lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Files.h"
#include "state/GameMaster.h"
#include "state/SaveFile.h"
#include "state/Settings.h"
#include "support/FaultyFileWriter.h"
#include "support/Fixtures.h"

namespace camins {
namespace {

using Step = test::FaultyFileWriter::Step;

// The temporary file goes to /dev/full while the disk is full, so every write gets the kernel's
// own ENOSPC through the real write path.
class FullDiskWriter : public PosixFileWriter {
 public:
  void Open(const std::string& path) override { PosixFileWriter::Open(full ? "/dev/full" : path); }
  bool full = true;
};

class SaveFaultTest : public testing::Test {
 protected:
  SaveFaultTest() { engine.paths().dataDir = dir.Path(); }

  GameMaster& Start(FileWriter& writer) {
    GameObject& go = Instantiate(
        [&writer](GameObject& o) {
          o.AddComponent<Settings>();
          auto& gm = o.AddComponent<GameMaster>();
          gm.allModules.resize(2);
          gm.SetFileWriter(writer);
        },
        nullptr, "GameMaster");
    return *go.GetComponent<GameMaster>();
  }
  // A few frames of play, so that the game is seen to go on after a failure.
  void Play(GameMaster& gm, std::int32_t point) {
    for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
    gm.SetPointScore(0, point, 2);
    gm.SetPlayerPosition(0, point);
  }
  std::string SavePath() const { return dir.File("data.sav"); }
  std::vector<std::uint8_t> SaveBytes() const {
    auto text = Files::ReadAll(SavePath());
    return text ? std::vector<std::uint8_t>(text->begin(), text->end())
                : std::vector<std::uint8_t>();
  }

  test::TempDir dir;
  Engine engine;
};

TEST_F(SaveFaultTest, ASaveThatFailsAtAnyStepLosesNothingAndTheNextSaveSucceeds) {
  for (Step step : {Step::Open, Step::Write, Step::Sync, Step::Close, Step::Rename}) {
    const int stepNumber = static_cast<int>(step);
    test::FaultyFileWriter writer(Step::None);
    GameMaster& gm = Start(writer);
    gm.SetPointScore(0, 1, 3);
    gm.SaveProgress();
    const std::vector<std::uint8_t> previous = SaveBytes();
    ASSERT_FALSE(previous.empty());

    gm.SetPointScore(1, 7, 5);
    gm.SetPlayerPosition(1, 7);
    const PlayerData inMemory = gm.dataOfFile;
    writer.FailAt(step);
    LogCapture log;
    gm.SaveProgress();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{std::string("Serialize catch: ") +
                                                     test::FaultyFileWriter::Message()})
        << "step " << stepNumber;
    EXPECT_EQ(SaveBytes(), previous) << "step " << stepNumber;
    EXPECT_EQ((*SaveFile().Read(SavePath()).nCorrectAnswers)[1], 3) << "step " << stepNumber;
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPathFor(SavePath())))
        << "step " << stepNumber;
    EXPECT_EQ(gm.dataOfFile, inMemory) << "step " << stepNumber;

    Play(gm, 9);
    writer.FailAt(Step::None);
    gm.SaveProgress();
    const PlayerDataForSerialization saved = SaveFile().Read(SavePath());
    EXPECT_EQ((*saved.nCorrectAnswers)[22 + 7], 5) << "step " << stepNumber;
    EXPECT_EQ((*saved.nCorrectAnswers)[9], 2) << "step " << stepNumber;
    EXPECT_EQ((*saved.playerPoint)[1], 7) << "step " << stepNumber;
    EXPECT_EQ(log.Errors().size(), 1u) << "step " << stepNumber;
    DestroyImmediate(gm.gameObject());
    std::filesystem::remove(SavePath());
  }
}

TEST_F(SaveFaultTest, AFullDiskIsLoggedAtEverySaveAndTheGameGoesOn) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this system";
  FullDiskWriter writer;
  writer.full = false;
  GameMaster& gm = Start(writer);
  gm.SetPointScore(0, 0, 1);
  gm.SaveProgress();
  const std::vector<std::uint8_t> previous = SaveBytes();

  writer.full = true;
  LogCapture log;
  Play(gm, 4);
  gm.SaveProgress();
  Play(gm, 5);
  engine.application().NotifyPause(true);  // the phone's background save meets the full disk too
  ASSERT_EQ(log.Errors().size(), 2u);
  for (const std::string& line : log.Errors())
    EXPECT_EQ(line, "Serialize catch: cannot write /dev/full: No space left on device");
  EXPECT_EQ(SaveBytes(), previous);
  EXPECT_EQ(gm.GetQuizScore(0, 4), 2);
  EXPECT_EQ(gm.GetQuizScore(0, 5), 2);

  writer.full = false;
  gm.SaveProgress();
  const PlayerDataForSerialization saved = SaveFile().Read(SavePath());
  EXPECT_EQ((*saved.nCorrectAnswers)[0], 1);
  EXPECT_EQ((*saved.nCorrectAnswers)[4], 2);
  EXPECT_EQ((*saved.nCorrectAnswers)[5], 2);
  EXPECT_EQ((*saved.playerPoint)[0], 5);
  EXPECT_EQ(log.Errors().size(), 2u);
}

// Saving writes nothing outside the data folder, even through links planted in it.
TEST_F(SaveFaultTest, LinksInTheDataFolderAreNeverWrittenThrough) {
  test::TempDir outside;
  const std::string target = outside.File("elsewhere");
  { std::ofstream(target) << "not the game's"; }
  std::filesystem::create_symlink(target, AtomicFile::TemporaryPathFor(SavePath()));
  PosixFileWriter writer;
  GameMaster& gm = Start(writer);
  gm.SetPointScore(0, 2, 4);
  LogCapture log;
  gm.SaveProgress();
  ASSERT_EQ(log.Errors().size(), 1u) << "the link in the temporary file's place is refused";
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  gm.SaveProgress();
  EXPECT_EQ(log.Errors().size(), 1u) << "the link is gone, and the next save goes through";
  EXPECT_EQ((*SaveFile().Read(SavePath()).nCorrectAnswers)[2], 4);

  // A link in the save file's own place is replaced, not written through.
  std::filesystem::remove(SavePath());
  std::filesystem::create_symlink(target, SavePath());
  gm.SaveProgress();
  EXPECT_FALSE(std::filesystem::is_symlink(SavePath()));
  EXPECT_EQ((*SaveFile().Read(SavePath()).nCorrectAnswers)[2], 4);
  EXPECT_EQ(Files::ReadAll(target), std::optional<std::string>("not the game's"));
  EXPECT_EQ(log.Errors().size(), 1u);
}

// The copy that used to keep an unreadable file aside could fail (a full disk), and the file was
// deleted all the same. A folder in the copy's place makes it fail here.
TEST_F(SaveFaultTest, AnUnreadableFileIsKeptEvenWhereNoCopyCanBeWritten) {
  { std::ofstream(SavePath()) << "a file another program wrote"; }
  std::filesystem::create_directory(AtomicFile::TemporaryPathFor(SavePath() + ".unreadable"));
  PosixFileWriter writer;
  LogCapture log;
  GameMaster& gm = Start(writer);
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(Files::ReadAll(SavePath() + ".unreadable"),
            std::optional<std::string>("a file another program wrote"));
  gm.SetPointScore(0, 0, 1);
  gm.SaveProgress();
  EXPECT_EQ((*SaveFile().Read(SavePath()).nCorrectAnswers)[0], 1);
  EXPECT_EQ(Files::ReadAll(SavePath() + ".unreadable"),
            std::optional<std::string>("a file another program wrote"));
}

}  // namespace
}  // namespace camins
