// A speech bubble with a help text at a point of the screen, sized to its text, with a return
// control. Its owner hides it; the bubble has no close of its own.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace camins {

class HelpPanel : public Component {
 public:
  // ---- Set by the scene.
  WeakRef<Button> buttonReturn;
  WeakRef<Text> text;
  WeakRef<RectTransform> pivot;     // the anchor point, moved to where the bubble opens
  WeakRef<RectTransform> bafarada;  // the body, sized to the text
  Vector2 margin;                   // room around the text, in layout units

  // ---- Called by the main menu.
  // Shows the bubble at a world position with the text; the return control then runs callback
  // (added to whatever it already runs).
  void Open(Vector3 pivotPosition, const std::string& text_, std::function<void()> callback);
};

}  // namespace camins
