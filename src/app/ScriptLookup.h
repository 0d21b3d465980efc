// What a script line names, among the shown objects of every loaded scene: objects by name and
// the screen point where a finger would touch them, labels by their text. It also describes what
// it saw, for the messages of failed lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace camins {
class GameObject;
class Text;
}  // namespace camins

namespace camins::app {

class ScriptLookup {
 public:
  // The first shown object of that name.
  static GameObject* FindShown(const std::string& name);
  // How many objects of that name exist but are hidden.
  static int CountHidden(const std::string& name);

  // Where a finger touches the object: a widget at its rectangle's centre, a world object at its
  // collider's centre (else its position) as the main camera shows it. None when that point is
  // off the screen or behind the camera; `why` then says so.
  static std::optional<Vector2> ScreenPointOf(GameObject& object, std::string& why);
  // The point of the first shown object of that name that is on the screen.
  static std::optional<Vector2> TapPoint(const std::string& name, std::string& why);

  // The first shown label whose text contains `text` (one faded out entirely is not shown).
  static Text* FindLabel(const std::string& text);
  // The point of the first such label that is on the screen.
  static std::optional<Vector2> LabelTapPoint(const std::string& text, std::string& why);

  // The shown objects that a pattern names: the name itself, or with a trailing * every name
  // that begins with what comes before it.
  static std::vector<GameObject*> ShownMatching(const std::string& pattern);
  // What the object covers on the screen (pixels from the top left, y down): a label its lines,
  // a widget its rectangle, an object in the world its touch area (else its point) as the main
  // camera shows it. None for a world object behind the camera or with no main camera.
  static std::optional<Rect> ScreenBox(GameObject& object);
  // Each object of the pattern lies wholly on the screen; `found` names the first that does not.
  static bool AllOnScreen(const std::string& pattern, std::string& found);
  // No object of the one pattern overlaps one of the other, leaving out pairs where one is part
  // of the other (a label of its button); `found` names the first pair that does.
  static bool Apart(const std::string& pattern, const std::string& other, std::string& found);

  // For messages: the shown labels' texts ("\"Juga\", \"Surt\""), the loaded scenes' names.
  static std::string DescribeLabels();
  static std::string DescribeScenes();
};

}  // namespace camins::app
