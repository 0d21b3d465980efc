/*
 * Sends each log line to standard error, an optional file and the live captures, all held in one
 * shared set of sinks. Info and Error both go through Write, which does the fan-out. A LogCapture
 * adds itself to the sinks when constructed and takes itself out when destroyed.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace camins {

namespace {
// The log's sinks are part of the engine's frame context: one per process.
struct LogSinks {
  // Not owned: each capture must remove its pointer before it goes away, which its destructor
  // does.
  std::vector<LogCapture*> captures;
  std::unique_ptr<std::ofstream> file;
  bool echo = true;
};

LogSinks& Sinks() {
  // Built on first use, so logging works even from another file's static initialisation.
  static LogSinks sinks;
  return sinks;
}
}  // namespace

void Log::Info(const std::string& text) {
  Write(LogLevel::Plain, text);
}
void Log::Error(const std::string& text) {
  Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, const std::string& text) {
  LogSinks& s = Sinks();
  const char* prefix = level == LogLevel::Error ? "error: " : "";
  if (s.echo) std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
  if (s.file) {
    *s.file << prefix << text << '\n';
    // Flushed per line, so lines already written are not left in the stream's buffer if the
    // process crashes.
    s.file->flush();
  }
  // Captures get the bare text with its level; the "error: " prefix is for stderr and the file.
  for (LogCapture* c : s.captures) c->lines_.push_back({level, text});
}

bool Log::SetFile(const std::string& path) {
  LogSinks& s = Sinks();
  // The old file closes before the new one is tried, so a failed open leaves file logging off.
  s.file.reset();
  if (path.empty()) return true;
  auto f = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*f) return false;
  s.file = std::move(f);
  return true;
}

void Log::SetEchoToStderr(bool echo) {
  Sinks().echo = echo;
}

LogCapture::LogCapture() {
  Sinks().captures.push_back(this);
}

LogCapture::~LogCapture() {
  auto& c = Sinks().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> out;
  for (const LogLine& l : lines_)
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::Plain() const {
  std::vector<std::string> out;
  for (const LogLine& l : lines_)
    if (l.level == LogLevel::Plain) out.push_back(l.text);
  return out;
}

// Compares whole lines: a fragment of a logged line does not match.
bool LogCapture::Contains(const std::string& text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text == text; });
}

}  // namespace camins
