// Plays an automation script through the running game, one frame at a time: touches go in
// through the input service's raw events (down in one frame, up in a later one), checks look at
// the shown objects and labels and at the log. The program calls BeforeFrame before each engine
// frame and AfterFrame once the frame is drawn and not yet shown, until finished().
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "app/ScriptCommand.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"

namespace camins {
class Engine;
}

namespace camins::app {

class ScriptDriver {
 public:
  // The script's fingers: sources below the mouse's, apart from every real finger.
  static constexpr Input::Source kFirstFinger = -100;

  // Log lines from here on count for expect-log and wait-until log: make the driver before the
  // first scene loads.
  ScriptDriver(Engine& engine, Input& input, std::vector<ScriptCommand> commands);
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  // Hands the input this frame's part of a running gesture.
  void BeforeFrame();
  // Moves the script on: ends the running command when it is done and starts the next ones,
  // up to one that needs frames. Screenshots are taken here, of the frame just drawn.
  void AfterFrame();

  // The last line has run, `quit` was reached or a line failed.
  bool finished() const { return finished_; }
  // A gesture is under way: its next touches wake a sleeping screen, as a finger's would.
  bool HasInput() const { return !gesture_.empty(); }
  bool failed() const { return failed_; }
  // The failed line and what was found instead ("script line 4: expect-text ...: ...").
  const std::string& failure() const { return failure_; }
  // For the program's end: 0 after a clean end, 1 after a failure or when the game ended before
  // the script did (which is logged here).
  int ExitStatus();

 private:
  struct FingerEvent {
    enum Kind { Down, Move, Up } kind;
    Input::Source finger;
    Vector2 at;
  };
  using GestureFrame = std::vector<FingerEvent>;

  // False when the command is done already; true when it runs over the next frames.
  bool Start(const ScriptCommand& c);
  // True once the running command is done.
  bool Tick(const ScriptCommand& c);
  bool Check(const ScriptCommand& c, std::string& found);
  void Tap(Vector2 at);
  void Drag(Vector2 from, Vector2 to, float seconds);
  void Pinch(Vector2 centre, float startDistance, float endDistance, float seconds);
  int MoveFrames(float seconds) const;
  void Screenshot(const ScriptCommand& c);
  // A failed line ends the script; one under `try` is skipped.
  void Fail(const ScriptCommand& c, const std::string& why);
  void Say(const std::string& text, bool error = false);
  bool LogContains(const std::string& text) const;
  std::string LastLogLines() const;
  double Now() const;

  Engine& engine_;
  Input& input_;
  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;
  const ScriptCommand* running_ = nullptr;
  long framesLeft_ = 0;
  double deadline_ = 0;
  std::deque<GestureFrame> gesture_;
  LogCapture log_;
  std::set<std::size_t> ownLines_;  // the driver's own lines do not count as the game's
  bool finished_ = false;
  bool failed_ = false;
  std::string failure_;
};

}  // namespace camins::app
