// Runs a program with its own argument list (never through a shell), standard input empty and
// both outputs into a log file, and ends it when it takes longer than it may.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace camins::tool {

struct ChildResult {
  bool started = false;
  bool timedOut = false;
  int exitCode = -1;  // -1 when it did not exit by itself
  bool Ok() const { return started && !timedOut && exitCode == 0; }
};

class ChildProcess {
 public:
  static ChildResult Run(const std::vector<std::string>& args, const std::string& logFile,
                         std::chrono::milliseconds limit, const std::string& workingFolder = "");
};

}  // namespace camins::tool
