// Saving when the disk lets the game down: a save that fails at any step, a full disk, links
// planted in the data folder, an unreadable file that cannot be copied; nothing saved is lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/FileError.h"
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
  void Open(const std::string& path) override {
    if (!full) return PosixFileWriter::Open(path);
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw FileError::FromErrno("open", "/dev/full", errno);
    Adopt(fd, "/dev/full");
  }
  bool full = true;
};

// The name every save used for its temporary file before each got a fresh one.
std::string FixedTemporaryName(const std::string& path) {
  return path + ".tmp";
}

class SaveFaultTest : public testing::Test {
 protected:
  SaveFaultTest() { engine.paths().dataDir = dir.Path(); }

  GameMaster& Start(FileWriter& writer, std::size_t modules = 2) {
    GameObject& go = Instantiate(
        [&writer, modules](GameObject& o) {
          o.AddComponent<Settings>();
          auto& gm = o.AddComponent<GameMaster>();
          gm.allModules.resize(modules);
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
    EXPECT_TRUE(AtomicFile::TemporaryFilesOf(SavePath()).empty()) << "step " << stepNumber;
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
  std::filesystem::create_symlink(target, FixedTemporaryName(SavePath()));
  PosixFileWriter writer;
  GameMaster& gm = Start(writer);
  gm.SetPointScore(0, 2, 4);
  LogCapture log;
  gm.SaveProgress();
  EXPECT_TRUE(log.Errors().empty()) << "the temporary file has a name of its own";
  EXPECT_EQ((*SaveFile().Read(SavePath()).nCorrectAnswers)[2], 4);

  // A link in the save file's own place is replaced, not written through.
  std::filesystem::remove(SavePath());
  std::filesystem::create_symlink(target, SavePath());
  gm.SaveProgress();
  EXPECT_FALSE(std::filesystem::is_symlink(SavePath()));
  EXPECT_EQ((*SaveFile().Read(SavePath()).nCorrectAnswers)[2], 4);
  EXPECT_EQ(Files::ReadAll(target), std::optional<std::string>("not the game's"));
  EXPECT_TRUE(log.Errors().empty());
}

// A FIFO in the temporary file's place used to hold the save's open for ever, and a hard link
// there was written through to a file outside the data folder.
TEST_F(SaveFaultTest, NothingPlantedAtATemporaryNameIsOpened) {
  test::TempDir outside;
  const std::string target = outside.File("elsewhere");
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"a hard link to a file outside",
       [&](const std::string& at) { std::filesystem::create_hard_link(target, at); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    { std::ofstream(target) << "not the game's"; }
    c.plant(FixedTemporaryName(SavePath()));
    PosixFileWriter writer;
    GameMaster& gm = Start(writer);
    gm.SetPointScore(0, 3, 5);
    LogCapture log;
    gm.SaveProgress();
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ((*SaveFile().Read(SavePath()).nCorrectAnswers)[3], 5);
    EXPECT_EQ(Files::ReadAll(target), std::optional<std::string>("not the game's"));
    DestroyImmediate(gm.gameObject());
    std::filesystem::remove(FixedTemporaryName(SavePath()));
    std::filesystem::remove(SavePath());
  }
}

// A folder or a FIFO where data.sav belongs used to mean no save ever went through, silently.
TEST_F(SaveFaultTest, ASaveFileThatIsNoRegularFileIsKeptAsideLikeAnUnreadableOne) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& at) { std::filesystem::create_directory(at); }},
      {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant(SavePath());
    PosixFileWriter writer;
    LogCapture log;
    GameMaster& gm = Start(writer);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"DeserealizeDATA catch: cannot read " +
                                                     SavePath() + ": not a regular file"});
    EXPECT_TRUE(log.Contains("data.sav kept as " + SavePath() + ".unreadable"));
    gm.SetPointScore(1, 0, 2);
    gm.SaveProgress();
    EXPECT_EQ((*SaveFile().Read(SavePath()).nCorrectAnswers)[22], 2);
    EXPECT_EQ(log.Errors().size(), 1u);
    DestroyImmediate(gm.gameObject());
    std::filesystem::remove(SavePath());
    std::filesystem::remove(SavePath() + ".unreadable");
  }
}

// Two faults at once: the file holds rows that the game could not keep anywhere else. Saving
// would replace the only copy of them, so the game plays on without saving, and says so once.
TEST_F(SaveFaultTest, RowsKeptNowhereElseAreNeverSavedOver) {
  struct Case {
    const char* what;
    std::size_t modulesBefore;  // the catalogue that wrote the file; 0 for a file not ours
    std::size_t modulesNow;
    Step failAtStart;  // the step that fails while the game starts, and never again
    std::string why;
  };
  const Case cases[] = {
      {"the copy before an update cannot be written", 3, 2, Step::Open,
       "the rows of the modules the catalogue no longer has cannot be kept aside"},
      {"a missing or broken catalogue", 2, 0, Step::None, "the catalogue holds no modules"},
      {"an unreadable file cannot be moved aside", 0, 2, Step::Rename,
       "data.sav cannot be read nor moved aside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.modulesBefore == 0) {
      std::ofstream(SavePath()) << "a file another program wrote";
    } else {
      PosixFileWriter plain;
      GameMaster& before = Start(plain, c.modulesBefore);
      before.SetPointScore(c.modulesBefore - 1, 4, 3);
      before.SaveProgress();
      DestroyImmediate(before.gameObject());
    }
    const std::vector<std::uint8_t> stored = SaveBytes();

    test::FaultyFileWriter writer(c.failAtStart);
    LogCapture log;
    GameMaster& gm = Start(writer, c.modulesNow);
    writer.FailAt(Step::None);
    EXPECT_TRUE(log.Contains("Progress is not saved while the game runs: " + c.why +
                             "; data.sav stays as it is and play goes on"));
    const std::size_t lines = log.Lines().size();
    if (c.modulesNow > 0) Play(gm, 6);
    gm.SaveProgress();
    engine.application().NotifyPause(true);
    EXPECT_EQ(SaveBytes(), stored);
    EXPECT_EQ(log.Lines().size(), lines) << "said once";
    DestroyImmediate(gm.gameObject());
    for (const std::string& kept : {SavePath(), SavePath() + ".unreadable"})
      std::filesystem::remove(kept);
  }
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
