// A row (or column) of the shown children, one after another with spacing, each keeping its own
// size unless the row controls the size across it or shares the length among them.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace camins {

class RowLayoutGroup : public LayoutGroup {
 public:
  bool vertical = false;
  float spacing = 0;
  // Children take the row's whole height (a column's whole width).
  bool childControlCrossSize = false;
  // Children share the row's whole length equally.
  bool childForceExpand = false;

  void Apply() override;
  // The row's length with its children and padding, in layout units.
  float ContentLength() const;
};

class HorizontalLayoutGroup : public RowLayoutGroup {};

class VerticalLayoutGroup : public RowLayoutGroup {
 public:
  VerticalLayoutGroup() { vertical = true; }
};

}  // namespace camins
