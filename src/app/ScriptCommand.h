// One line of an automation script, read and checked: what to do, on what, for how long. The
// parser makes these; the driver plays them through the game's real input.
#pragma once

#include <string>

#include "engine/math/Vector2.h"

namespace camins::app {

enum class ScriptOp {
  Frames,          // frames N
  Wait,            // wait S
  WaitUntil,       // wait-until shown NAME | text "T" | log "L" | scene NAME [timeout S]
  TapAt,           // tap X Y
  TapName,         // tap NAME
  TapText,         // tap-text "T"
  Drag,            // drag X1 Y1 X2 Y2 S
  Pinch,           // pinch CX CY D1 D2 S
  Screenshot,      // screenshot FILE.png
  ExpectText,      // expect-text "T"
  ExpectShown,     // expect-shown NAME
  ExpectHidden,    // expect-hidden NAME
  ExpectLog,       // expect-log "L"
  ExpectOnScreen,  // expect-on-screen NAME
  ExpectApart,     // expect-apart NAME / NAME
  Quit,            // quit
};

// What a wait-until waits for.
enum class ScriptCondition { Shown, Text, Log, Scene };

struct ScriptCommand {
  static constexpr float kDefaultTimeout = 10;

  ScriptOp op = ScriptOp::Frames;
  int line = 0;        // from 1
  std::string source;  // the line as written, without its surrounding blanks
  bool isTry = false;  // a missing target, failed check or time-out skips the line

  // The object's name, the text or log text (unquoted), the scene's name or the file. A name
  // that ends in * in expect-on-screen and expect-apart stands for every name it begins.
  std::string target;
  // expect-apart: the objects that must not overlap those of `target`.
  std::string other;
  ScriptCondition condition = ScriptCondition::Shown;
  long frames = 0;
  // wait: how long; wait-until: the time-out; drag and pinch: how long the finger moves.
  float seconds = 0;
  // tap: the point; drag: where it starts and ends; pinch: the centre (in `from`).
  Vector2 from, to;
  // pinch: the fingers' distance apart at the start and at the end.
  float startDistance = 0, endDistance = 0;
};

}  // namespace camins::app
