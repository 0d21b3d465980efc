// A grid of equal cells for the shown children, filled row by row from the top left; the
// constraint fixes the number of columns (or rows), else as many columns as fit.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace camins {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  // Columns and rows that the shown children take now.
  int columns() const;
  int rows() const;
  void Apply() override;
};

}  // namespace camins
