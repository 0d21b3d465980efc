// The base of the layouts that place the shown children of an element (grids and rows): padding
// and the alignment of the children's block inside the element. The layout pass applies them
// every frame before drawing; Apply() does it at once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/text/Text.h"

namespace camins {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  RectTransform& rectTransform();
  virtual void Apply() = 0;

 protected:
  std::vector<RectTransform*> ShownChildren() const;
  // Puts a child's rectangle with its top-left corner at (x right, y down) from the element's
  // top-left corner, at that size.
  static void Place(RectTransform& child, Vector2 topLeft, Vector2 size);
  // Where a block of this size starts inside the padded rectangle (x right, y down).
  Vector2 BlockStart(Vector2 available, Vector2 block) const;
};

}  // namespace camins
