// What tests share to reach outside the process: golden files by name, a temporary folder removed
// with everything in it when the test ends, and the real programs (camins, camins-tool) run to
// their end with their output captured, or in the background until the test ends.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace camins::test {

inline std::string FixturePath(const std::string& relative) {
  return std::string(CAMINS_FIXTURES_DIR) + "/" + relative;
}

inline std::vector<std::uint8_t> ReadFixture(const std::string& relative) {
  std::ifstream in(FixturePath(relative), std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << relative;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::string ReadFixtureText(const std::string& relative) {
  const std::vector<std::uint8_t> b = ReadFixture(relative);
  return std::string(b.begin(), b.end());
}

// A folder of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "camins-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    EXPECT_FALSE(path_.empty()) << "cannot make a temporary folder";
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Writes a file of the folder, making the folders on its way.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(File(name), std::ios::binary | std::ios::trunc) << bytes;
    return File(name);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

struct ProgramResult {
  int status = -1;
  std::string out, err;
};

inline std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// args[0] run to its end with `input` as its standard input; its exit status (-1 when it could
// not start or was killed) and both outputs.
inline ProgramResult RunProgram(std::vector<std::string> args, const std::string& input = "") {
  TempDir dir;
  std::string in = dir.Write("stdin", input);
  std::vector<char*> argv = Argv(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, dir.File("out").c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, dir.File("err").c_str(), O_WRONLY | O_CREAT, 0600);
  pid_t pid = 0;
  ProgramResult result;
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

// args[0] running in the background until the test ends (SIGTERM); its first line of output is
// read before going on, so a server has told its address.
class RunningProgram {
 public:
  explicit RunningProgram(std::vector<std::string> args) {
    std::vector<char*> argv = Argv(args);
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
    firstLine_ = ReadLine();
  }
  ~RunningProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  const std::string& FirstLine() const { return firstLine_; }
  pid_t Pid() const { return pid_; }
  std::string ReadLine() {
    std::string line;
    char c;
    while (out_ >= 0 && read(out_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  // The exit status once the program ends by itself.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
  int out_ = -1;
  std::string firstLine_;
};

#ifdef CAMINS_TOOL_PATH
inline ProgramResult RunTool(std::vector<std::string> args) {
  args.insert(args.begin(), CAMINS_TOOL_PATH);
  return RunProgram(std::move(args));
}

class RunningTool : public RunningProgram {
 public:
  explicit RunningTool(std::vector<std::string> args) : RunningProgram(WithTool(std::move(args))) {}

 private:
  static std::vector<std::string> WithTool(std::vector<std::string> args) {
    args.insert(args.begin(), CAMINS_TOOL_PATH);
    return args;
  }
};
#endif

#ifdef CAMINS_PATH
// camins --headless --size 640x360 --data-dir DIR ARGS..., to its end.
inline ProgramResult RunCamins(const TempDir& dir, std::vector<std::string> args,
                               const std::string& input = "") {
  args.insert(args.begin(),
              {CAMINS_PATH, "--headless", "--size", "640x360", "--data-dir", dir.File("")});
  return RunProgram(std::move(args), input);
}
#endif

}  // namespace camins::test
