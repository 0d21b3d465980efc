// Runs the real camins-tool for tests: to completion with its output captured, or as a server
// that runs until the test ends.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Starts the tool with posix_spawn in two ways. RunTool waits for it to end and returns its exit
// status and both outputs, collected in files in a TempDir; RunningTool leaves it running, reads
// its output through a pipe and stops it in the destructor. Both build their arguments with Argv
// and pass on the environment declared here.
extern char** environ;

namespace camins::test {

// The status stays -1 when the tool could not be started or was ended by a signal.
struct ToolResult {
  int status = -1;
  std::string out, err;
};

// A folder of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "camins-tool-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer.
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  // A copy would remove the same folder a second time, perhaps while the other still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    // Lets the name contain folders that do not exist yet.
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The pointers lead into the strings of args, so args must outlive the result and stay unchanged.
// The null at the end is how the started program finds the end of the list.
inline std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

inline ToolResult RunTool(std::vector<std::string> args) {
  TempDir dir;
  args.insert(args.begin(), CAMINS_TOOL_PATH);
  std::vector<char*> argv = Argv(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files take output of any length. With a pipe that nobody empties, a talkative tool would block
  // while waitpid waits for it.
  posix_spawn_file_actions_addopen(&actions, 1, dir.File("out").c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, dir.File("err").c_str(), O_WRONLY | O_CREAT, 0600);
  pid_t pid = 0;
  ToolResult result;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = dir.Read("out");
  result.err = dir.Read("err");
  return result;
}

// camins-tool running in the background; its first line of output is read before going on.
class RunningTool {
 public:
  explicit RunningTool(std::vector<std::string> args) {
    args.insert(args.begin(), CAMINS_TOOL_PATH);
    std::vector<char*> argv = Argv(args);
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its copy of the write end; otherwise ReadLine would wait forever after
    // the tool had ended.
    close(fds[1]);
    out_ = fds[0];
    firstLine_ = ReadLine();
  }
  ~RunningTool() {
    if (pid_ > 0) {
      // Asks the tool to stop, then waits, so no process outlives the test.
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  RunningTool(const RunningTool&) = delete;
  RunningTool& operator=(const RunningTool&) = delete;

  const std::string& FirstLine() const { return firstLine_; }
  pid_t Pid() const { return pid_; }
  // Reads one byte at a time, so nothing after the line break is taken and the next call starts on
  // the next line. The end of the output also ends the line.
  std::string ReadLine() {
    std::string line;
    char c;
    while (out_ >= 0 && read(out_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  // The exit status once the tool ends by itself.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    // The process has been collected, so the destructor must not signal a number that may by then
    // belong to another.
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
  int out_ = -1;
  std::string firstLine_;
};

}  // namespace camins::test
