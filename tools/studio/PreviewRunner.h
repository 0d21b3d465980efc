// The quiz screen as the game itself draws it: the game runs headless against a loopback server
// of its own that serves the draft (the chosen question alone, at the map's first point) beside the
// served folder's pictures and sounds, and its script takes a screenshot of the question. One
// preview at a time, in a thread of its own, ended when it takes too long; the server's own thread
// never waits for it.
#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "state/Quizes.h"

namespace camins::tool {

struct PreviewRequest {
  std::size_t moduleIndex = 0;
  std::string urlJson;
  Quizes content;
  std::size_t quiz = 0;
  std::size_t question = 0;
};

struct PreviewStatus {
  enum class State { Idle, Running, Done, Failed } state = State::Idle;
  std::string message;  // Catalan, for the teacher, when it failed
  std::string png;
  long long milliseconds = 0;
  int number = 0;  // counts the previews started
};

class PreviewRunner {
 public:
  static constexpr std::chrono::seconds kTimeLimit{45};

  // `game` is the camins program; `catalogue` empty for the game's own.
  PreviewRunner(std::filesystem::path served, std::string game, std::string catalogue);
  ~PreviewRunner();
  PreviewRunner(const PreviewRunner&) = delete;
  PreviewRunner& operator=(const PreviewRunner&) = delete;

  // False when one is running already.
  bool Start(PreviewRequest request);
  PreviewStatus Status() const;

 private:
  void Make(PreviewRequest request, int number);
  void Finish(PreviewStatus status);

  std::filesystem::path served_;
  std::string game_;
  std::string catalogue_;
  mutable std::mutex mutex_;
  PreviewStatus status_;
  std::thread worker_;
};

}  // namespace camins::tool
