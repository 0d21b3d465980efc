// The developer log: plain lines and error lines, to standard error and, when asked, a file.
// Tests capture the lines with LogCapture and assert on them exactly.
#pragma once

#include <string>
#include <vector>

namespace camins {

enum class LogLevel { Plain, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

class Log {
 public:
  static void Info(const std::string& text);
  static void Error(const std::string& text);
  static void Write(LogLevel level, const std::string& text);

  // Copies every line to this file too; an empty path stops that. False when it can't be opened.
  static bool SetFile(const std::string& path);
  // Standard error can be silenced, for tests that expect a flood of lines.
  static void SetEchoToStderr(bool echo);
};

// Collects every line logged while it lives (nested captures all see them).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Errors() const;
  std::vector<std::string> Plain() const;
  bool Contains(const std::string& text) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace camins
