// Runs the real camins program for tests, headless, with its standard input from a string and its
// exit status and standard error captured.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Runs one program to its end per call: the input string goes into a file, the child starts with
// descriptors 0 and 2 tied to files in the test's folder, and the error file is read back once the
// child has ended. The folder object must outlive the call, since all of this lives in it. A
// second run in the same folder replaces the files stdin and stderr but finds the other files as
// the first run left them.
extern char** environ;

namespace camins::test {

struct ProgramResult {
  // Stays -1 when the program could not be started or a signal ended it.
  int status = -1;
  std::string err;
};

// A folder of its own for one test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "camins-app-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so it needs a writable buffer.
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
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

// camins --headless --data-dir DIR ARGS..., to its end.
inline ProgramResult RunCamins(const ScratchDir& dir, std::vector<std::string> args,
                               const std::string& input = "") {
  args.insert(args.begin(),
              {CAMINS_PATH, "--headless", "--size", "640x360", "--data-dir", dir.File("")});
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must not change until the spawn is done.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string in = dir.Write("stdin", input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, dir.File("stderr").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  ProgramResult result;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  result.err = dir.Read("stderr");
  return result;
}

}  // namespace camins::test
