// Keeps a widget's lower edge above another widget's upper edge on the screen, taking what it
// needs off the widget's bottom: the question picture stays clear of the quiz character whatever
// the screen's shape.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace camins {

class KeepAbove : public Component {
 public:
  WeakRef<RectTransform> below;  // what the widget must stay above
  float gap = 40;                // layout units between the two

  // After the others: the character sways and the layout settles first.
  int ExecutionOrder() const override { return 100; }
  void Update() override;

  // How many of the widget's layout units to take off its bottom: `bottom` and `top` are the
  // widget's lower edge and the other's upper edge in screen pixels (y down), `unitsPerPixel`
  // the widget's scale; never more than leaves `minHeight` of its `height`.
  static float Cut(float bottom, float top, float gap, float unitsPerPixel, float height,
                   float minHeight);

 private:
  bool homeKnown_ = false;
  Vector2 homeSize_, homePosition_;
};

}  // namespace camins
