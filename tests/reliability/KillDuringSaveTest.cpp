// Killing the game in the middle of a run of saves, many times over: after every kill the save
// file reads, holds every save the game had finished, and the next start goes on from it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "engine/files/AtomicFile.h"
#include "state/SaveFile.h"
#include "support/Fixtures.h"

extern char** environ;

namespace camins {
namespace {

using namespace std::chrono_literals;

// The save-loop helper as a child process, its standard output on a pipe.
class SaveLoopProcess {
 public:
  explicit SaveLoopProcess(const std::string& dataDir) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string program = CAMINS_SAVE_LOOP_PATH;
    std::string dir = dataDir;
    char* argv[] = {program.data(), dir.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~SaveLoopProcess() {
    Kill();
    if (out_ >= 0) close(out_);
  }
  SaveLoopProcess(const SaveLoopProcess&) = delete;
  SaveLoopProcess& operator=(const SaveLoopProcess&) = delete;

  // Waits until the helper reports a finished save; false if it reports none in time.
  bool WaitForSave(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (lastSave_ == 0 && std::chrono::steady_clock::now() < end) {
      if (!ReadSome(10)) return false;
    }
    return lastSave_ != 0;
  }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    while (ReadSome(1000)) {
    }
  }
  // The number of the last save the helper finished and reported.
  std::int32_t LastSave() const { return lastSave_; }

 private:
  // Reads what is there within `waitMs`; false at the end of the output.
  bool ReadSome(int waitMs) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return pid_ > 0;
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
    const std::size_t lastEnd = pending_.rfind('\n');
    if (lastEnd == std::string::npos) return true;
    const std::size_t lineStart = pending_.rfind('\n', lastEnd - 1);
    lastSave_ = std::stoi(pending_.substr(lineStart == std::string::npos ? 0 : lineStart + 1));
    pending_.erase(0, lastEnd + 1);
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  std::int32_t lastSave_ = 0;
};

TEST(KillDuringSave, EveryKillLeavesAReadableFileWithEveryFinishedSave) {
  test::TempDir dir;
  const std::string path = dir.File("data.sav");
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
  constexpr int kKills = 150;
  int insideASave = 0;
  std::int64_t savesLost = 0;
  std::int32_t lastSave = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SaveLoopProcess loop(dir.Path());
    ASSERT_TRUE(loop.WaitForSave(10s)) << "the helper finished no save before kill " << kill;
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    loop.Kill();
    // A temporary file left behind means the kill landed between its creation and the rename.
    // (The next run removes it.)
    if (!AtomicFile::TemporaryFilesOf(path).empty()) ++insideASave;

    PlayerDataForSerialization saved;
    ASSERT_NO_THROW(saved = SaveFile().Read(path)) << "after kill " << kill;
    const std::int32_t held = (*saved.nCorrectAnswers)[0];
    // Save n + 1 may have been renamed into place just before the kill, unreported.
    EXPECT_GE(held, loop.LastSave()) << "after kill " << kill;
    EXPECT_LE(held, loop.LastSave() + 1) << "after kill " << kill;
    EXPECT_GT(loop.LastSave(), lastSave) << "each run goes on from the file";
    savesLost += std::max(0, loop.LastSave() - held);
    lastSave = std::max(held, loop.LastSave());
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".unreadable"), std::string::npos);
  EXPECT_GT(insideASave, 0) << "no kill landed inside a save: the test proved nothing";
  std::cout << "[ figures  ] " << kKills << " kills, " << insideASave << " inside a save, "
            << lastSave << " saves in all, " << savesLost << " finished saves lost\n";
}

}  // namespace
}  // namespace camins
