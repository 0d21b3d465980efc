/*
 * Runs the parsed commands as a small state machine. AfterFrame asks Tick whether the running
 * command is done and lets Start begin the next ones, looping until one needs more frames.
 * Gestures are laid out in advance in a queue with one group of touches a frame, which BeforeFrame
 * drains into the input. Check serves both the one-off expectations and the polling of wait-until,
 * and words what it found instead. Errors go through Fail, which skips a `try` line or ends the
 * script, and ExitStatus turns the outcome into the program's result.
 */
#include "app/ScriptDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ScriptLookup.h"
#include "app/ScriptParser.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/Graphics.h"

namespace camins::app {

namespace {

// Frame times are summed in floats: a wait may end this much early rather than a frame late.
constexpr double kTimeSlack = 1e-4;
constexpr std::size_t kLogLinesShown = 3;

std::string Quote(const std::string& s) {
  return "\"" + ScriptParser::Excerpt(s, 60) + "\"";
}

std::string Seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", double(s));
  return buf;
}

}  // namespace

ScriptDriver::ScriptDriver(Engine& engine, Input& input, std::vector<ScriptCommand> commands)
    : engine_(engine), input_(input), commands_(std::move(commands)) {}

double ScriptDriver::Now() const {
  return engine_.clock().unscaledTime;
}

void ScriptDriver::Say(const std::string& text, bool error) {
  error ? Log::Error(text) : Log::Info(text);
  // Remembers the position of the line just captured so that log checks pass over it. Without this
  // the echo of an expect-log line, which quotes the wanted text, would satisfy its own check.
  if (!log_.Lines().empty()) ownLines_.insert(log_.Lines().size() - 1);
}

void ScriptDriver::BeforeFrame() {
  if (gesture_.empty()) return;
  for (const FingerEvent& e : gesture_.front()) {
    switch (e.kind) {
      case FingerEvent::Down:
        input_.InjectFingerDown(e.finger, e.at);
        break;
      case FingerEvent::Move:
        input_.InjectFingerMove(e.finger, e.at);
        break;
      case FingerEvent::Up:
        input_.InjectFingerUp(e.finger, e.at);
        break;
    }
  }
  // One group goes out per frame. Once the last is popped the queue is empty, and Tick takes that
  // as the end of the gesture in the AfterFrame of the same frame.
  gesture_.pop_front();
}

void ScriptDriver::AfterFrame() {
  if (finished_) return;
  // Tick can also return true after a failed wait-until; Fail has then set `finished_`, and the
  // loop below starts nothing more.
  if (running_ && !Tick(*running_)) return;
  running_ = nullptr;
  // Commands that need no frames run one after another here, so a row of expectations and a
  // screenshot all see the same drawn frame.
  while (!finished_ && !running_) {
    if (next_ >= commands_.size()) {
      finished_ = true;
      return;
    }
    const ScriptCommand& c = commands_[next_++];
    Say("script line " + std::to_string(c.line) + ": " + ScriptParser::Excerpt(c.source));
    // The pointer stays valid because `commands_` is not changed after construction.
    if (Start(c)) running_ = &c;
  }
}

int ScriptDriver::ExitStatus() {
  if (!finished_) {
    const ScriptCommand* at = running_                   ? running_
                              : next_ < commands_.size() ? &commands_[next_]
                                                         : nullptr;
    failure_ = "script line " + std::to_string(at ? at->line : 0) +
               ": the game ended before the script did";
    Say(failure_, true);
    // Setting both flags makes a second call return 1 again without logging the message twice.
    finished_ = failed_ = true;
  }
  return failed_ ? 1 : 0;
}

void ScriptDriver::Fail(const ScriptCommand& c, const std::string& why) {
  std::string where = "script line " + std::to_string(c.line);
  // Under `try` no flag is set, so the caller's return value just moves the script on to the next
  // line.
  if (c.isTry) {
    Say(where + ": skipped: " + why);
    return;
  }
  failure_ = where + ": " + ScriptParser::Excerpt(c.source) + ": " + why;
  failed_ = finished_ = true;
  // Drops touches still queued, so that none reach the game after the script has ended.
  gesture_.clear();
  Say(failure_, true);
}

bool ScriptDriver::Start(const ScriptCommand& c) {
  std::string why;
  switch (c.op) {
    case ScriptOp::Frames:
      framesLeft_ = c.frames;
      // "frames 3" sets 3 here, and the next three calls of Tick count 2, 1, 0, so the following
      // command starts three frames later. "frames 0" is done at once.
      return framesLeft_ > 0;
    case ScriptOp::Wait:
      deadline_ = Now() + c.seconds;
      return c.seconds > 0;
    case ScriptOp::WaitUntil:
      // A condition that holds already costs no frame; otherwise the time-out runs from now and
      // Tick checks again after each frame.
      if (Check(c, why)) return false;
      deadline_ = Now() + c.seconds;
      return true;
    case ScriptOp::TapAt:
      Tap(c.from);
      return true;
    case ScriptOp::TapName:
      if (auto p = ScriptLookup::TapPoint(c.target, why)) {
        Tap(*p);
        return true;
      }
      Fail(c, why);
      return false;
    case ScriptOp::TapText:
      if (auto p = ScriptLookup::LabelTapPoint(c.target, why)) {
        Tap(*p);
        return true;
      }
      Fail(c, why);
      return false;
    case ScriptOp::Drag:
      Drag(c.from, c.to, c.seconds);
      return true;
    case ScriptOp::Pinch:
      Pinch(c.from, c.startDistance, c.endDistance, c.seconds);
      return true;
    case ScriptOp::Screenshot:
      Screenshot(c);
      return false;
    case ScriptOp::ExpectText:
    case ScriptOp::ExpectShown:
    case ScriptOp::ExpectHidden:
    case ScriptOp::ExpectLog:
      if (!Check(c, why)) Fail(c, why);
      return false;
    case ScriptOp::ExpectOnScreen:
      if (!ScriptLookup::AllOnScreen(c.target, why)) Fail(c, why);
      return false;
    case ScriptOp::ExpectApart:
      if (!ScriptLookup::Apart(c.target, c.other, why)) Fail(c, why);
      return false;
    case ScriptOp::Quit:
      // The program sees the request after this frame and tells the quit listeners.
      engine_.application().Quit();
      finished_ = true;
      return false;
  }
  return false;
}

bool ScriptDriver::Tick(const ScriptCommand& c) {
  switch (c.op) {
    case ScriptOp::Frames:
      return --framesLeft_ <= 0;
    case ScriptOp::Wait:
      return Now() >= deadline_ - kTimeSlack;
    case ScriptOp::WaitUntil: {
      std::string found;
      // The condition is tested before the deadline, so one that comes true in the very last frame
      // still counts.
      if (Check(c, found)) return true;
      if (Now() < deadline_ - kTimeSlack) return false;
      Fail(c, "timed out after " + Seconds(c.seconds) + ": " + found);
      return true;
    }
    // Taps, drags and pinches are the commands left here, and they last as long as their queue.
    default:
      return gesture_.empty();
  }
}

// Returns whether the command's condition holds. On a mismatch `found` describes what is there
// instead, which becomes the reason in the failure or time-out message.
bool ScriptDriver::Check(const ScriptCommand& c, std::string& found) {
  bool shownCheck = c.op == ScriptOp::ExpectShown || c.op == ScriptOp::ExpectHidden ||
                    (c.op == ScriptOp::WaitUntil && c.condition == ScriptCondition::Shown);
  bool textCheck = c.op == ScriptOp::ExpectText ||
                   (c.op == ScriptOp::WaitUntil && c.condition == ScriptCondition::Text);
  bool logCheck = c.op == ScriptOp::ExpectLog ||
                  (c.op == ScriptOp::WaitUntil && c.condition == ScriptCondition::Log);
  if (shownCheck) {
    GameObject* o = ScriptLookup::FindShown(c.target);
    bool wantShown = c.op != ScriptOp::ExpectHidden;
    if (o && !wantShown) {
      found = Quote(c.target) + " is shown";
    } else if (!o && wantShown) {
      found = "no shown object is named " + Quote(c.target);
      if (int hidden = ScriptLookup::CountHidden(c.target))
        found += " (" + std::to_string(hidden) + " hidden)";
    }
    // The same lookup serves both directions: expect-hidden passes when no shown object has the
    // name, whether it is hidden or does not exist at all.
    return (o != nullptr) == wantShown;
  }
  if (textCheck) {
    if (ScriptLookup::FindLabel(c.target)) return true;
    found = "no shown label contains " + Quote(c.target) +
            "; shown labels: " + ScriptLookup::DescribeLabels();
    return false;
  }
  if (logCheck) {
    if (LogContains(c.target)) return true;
    found = "no log line contains " + Quote(c.target) + "; last lines: " + LastLogLines();
    return false;
  }
  // wait-until scene
  if (engine_.scenes().GetSceneByName(c.target)) return true;
  found = "loaded scenes: " + ScriptLookup::DescribeScenes();
  return false;
}

bool ScriptDriver::LogContains(const std::string& text) const {
  const auto& lines = log_.Lines();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!ownLines_.count(i) && lines[i].text.find(text) != std::string::npos) return true;
  return false;
}

std::string ScriptDriver::LastLogLines() const {
  const auto& lines = log_.Lines();
  std::vector<std::string> last;
  // Walks back from the newest line, skipping the driver's own, and inserts at the front so that
  // the lines read oldest first.
  for (std::size_t i = lines.size(); i-- > 0 && last.size() < kLogLinesShown;)
    if (!ownLines_.count(i)) last.insert(last.begin(), Quote(lines[i].text));
  if (last.empty()) return "none";
  std::string out;
  for (const std::string& l : last) out += (out.empty() ? "" : ", ") + l;
  return out;
}

void ScriptDriver::Screenshot(const ScriptCommand& c) {
  if (!Graphics::HasCurrent()) return Fail(c, "nothing is drawn");
  if (!Graphics::Current().Screenshot(c.target)) return Fail(c, "cannot write " + c.target);
  Say("script: screenshot " + c.target);
}

// Down and up are separate groups, so the game has a frame with the finger held in between.
void ScriptDriver::Tap(Vector2 at) {
  gesture_.push_back({{FingerEvent::Down, kFirstFinger, at}});
  gesture_.push_back({{FingerEvent::Up, kFirstFinger, at}});
}

int ScriptDriver::MoveFrames(float seconds) const {
  float dt = engine_.clock().unscaledDeltaTime;
  // Before a frame time is known, or when it is zero, 60 frames a second is assumed.
  if (!(dt > 0)) dt = 1.f / 60;
  // Half a second at 1/60 s a frame gives 30 moves. The slack keeps a quotient that rounding left
  // at 30.00001 from becoming 31.
  double n = std::ceil(double(seconds) / dt - kTimeSlack);
  // At least one move is made even for zero seconds, so the callers can divide by the count.
  return static_cast<int>(std::clamp(n, 1.0, 1e6));
}

void ScriptDriver::Drag(Vector2 from, Vector2 to, float seconds) {
  gesture_.push_back({{FingerEvent::Down, kFirstFinger, from}});
  int n = MoveFrames(seconds);
  for (int i = 1; i <= n; ++i) {
    // Counting from 1 makes the last step exactly 1: with 4 moves, a drag from x = 0 to 100 passes
    // 25, 50, 75 and 100 before the finger lifts there.
    float k = float(i) / float(n);
    gesture_.push_back({{FingerEvent::Move, kFirstFinger, from + (to - from) * k}});
  }
  gesture_.push_back({{FingerEvent::Up, kFirstFinger, to}});
}

void ScriptDriver::Pinch(Vector2 centre, float startDistance, float endDistance, float seconds) {
  // Two fingers on a level line through the centre, moving apart or together.
  const Input::Source a = kFirstFinger, b = kFirstFinger - 1;
  // Each finger sits half the distance from the centre: 200 apart around x = 400 puts them at 300
  // and 500.
  auto half = [&](float distance) { return Vector2{distance * 0.5f, 0}; };
  // Both fingers share one group, so they go down in the same frame, and they move and lift
  // together as well.
  gesture_.push_back({{FingerEvent::Down, a, centre - half(startDistance)},
                      {FingerEvent::Down, b, centre + half(startDistance)}});
  int n = MoveFrames(seconds);
  for (int i = 1; i <= n; ++i) {
    float d = startDistance + (endDistance - startDistance) * (float(i) / float(n));
    gesture_.push_back(
        {{FingerEvent::Move, a, centre - half(d)}, {FingerEvent::Move, b, centre + half(d)}});
  }
  gesture_.push_back({{FingerEvent::Up, a, centre - half(endDistance)},
                      {FingerEvent::Up, b, centre + half(endDistance)}});
}

}  // namespace camins::app
