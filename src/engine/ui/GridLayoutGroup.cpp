/*
 * Places the shown children in equal cells, row by row. Apply takes the column and row counts,
 * measures the whole block from them, lets the base class align it inside the padding, and steps
 * from its start by cell size plus spacing.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace camins {

int GridLayoutGroup::columns() const {
  int n = int(ShownChildren().size());
  if (n == 0) return 0;
  int cols;
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      cols = std::max(1, constraintCount);
      break;
    case GridConstraint::FixedRowCount: {
      int r = std::max(1, constraintCount);
      // Rounds up so that no child is left over: 7 children in 3 rows need (7 + 2) / 3 = 3
      // columns.
      cols = (n + r - 1) / r;
      break;
    }
    default: {
      auto* rt = gameObject().GetComponent<RectTransform>();
      float width = rt ? rt->rect().width - padding.left - padding.right : 0;
      // The last column has no spacing after it, so one is added to the width: 320 with cells of
      // 100 and spacing 10 gives 330 / 110 = 3. The small extra keeps an exact fit from rounding
      // down.
      cols = std::max(1, int(std::floor((width + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
    }
  }
  return std::min(cols, n);
}

int GridLayoutGroup::rows() const {
  int n = int(ShownChildren().size()), c = columns();
  return c == 0 ? 0 : (n + c - 1) / c;
}

void GridLayoutGroup::Apply() {
  auto* self = gameObject().GetComponent<RectTransform>();
  if (!self) return;
  auto children = ShownChildren();
  int cols = columns(), nrows = rows();
  if (cols == 0) return;
  Rect r = self->rect();
  Vector2 available{r.width - padding.left - padding.right,
                    r.height - padding.top - padding.bottom};
  Vector2 block{float(cols) * cellSize.x + float(cols - 1) * spacing.x,
                float(nrows) * cellSize.y + float(nrows - 1) * spacing.y};
  Vector2 start = BlockStart(available, block);
  for (std::size_t i = 0; i < children.size(); ++i) {
    int col = int(i) % cols, row = int(i) / cols;
    Place(*children[i],
          {start.x + float(col) * (cellSize.x + spacing.x),
           start.y + float(row) * (cellSize.y + spacing.y)},
          cellSize);
  }
}

}  // namespace camins
