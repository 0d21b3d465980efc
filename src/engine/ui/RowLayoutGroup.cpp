/*
 * Places the shown children one after another along one axis. Along, Across and Make translate
 * between x, y and the row's own axes, so one routine serves rows and columns. Apply first settles
 * each child's size and the total length, then aligns the block and walks a cursor through it.
 */
#include "engine/ui/RowLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace camins {

namespace {
float Along(Vector2 v, bool vertical) {
  return vertical ? v.y : v.x;
}
float Across(Vector2 v, bool vertical) {
  return vertical ? v.x : v.y;
}
Vector2 Make(float along, float across, bool vertical) {
  return vertical ? Vector2{across, along} : Vector2{along, across};
}
}  // namespace

float RowLayoutGroup::ContentLength() const {
  auto children = ShownChildren();
  float len = vertical ? padding.top + padding.bottom : padding.left + padding.right;
  for (RectTransform* c : children) len += Along(c->rect().size(), vertical);
  // n children have n - 1 gaps; the check keeps an empty row from taking 1 from an unsigned zero.
  if (!children.empty()) len += spacing * float(children.size() - 1);
  return len;
}

void RowLayoutGroup::Apply() {
  auto* self = gameObject().GetComponent<RectTransform>();
  if (!self) return;
  auto children = ShownChildren();
  if (children.empty()) return;
  Rect r = self->rect();
  Vector2 available{r.width - padding.left - padding.right,
                    r.height - padding.top - padding.bottom};
  float n = float(children.size());
  // Gaps come off before the division: 1000 units, 4 children and spacing 20 give (1000 - 60) / 4
  // = 235 each.
  float share = (Along(available, vertical) - spacing * (n - 1)) / n;
  std::vector<Vector2> sizes;
  float total = spacing * (n - 1);
  for (RectTransform* c : children) {
    Vector2 s = c->rect().size();
    float along = childForceExpand ? share : Along(s, vertical);
    float across = childControlCrossSize ? Across(available, vertical) : Across(s, vertical);
    sizes.push_back(Make(along, across, vertical));
    total += along;
  }
  int a = int(childAlignment);
  // The alignment's number is read as a 3 by 3 grid, column from the remainder and row from the
  // quotient: 5 gives fx 1 and fy 0.5.
  float fx = float(a % 3) * 0.5f, fy = float(a / 3) * 0.5f;
  float crossFraction = vertical ? fx : fy;
  Vector2 start = BlockStart(available, Make(total, 0, vertical));
  float at = Along(start, vertical);
  for (std::size_t i = 0; i < children.size(); ++i) {
    float across = Across(available, vertical) - Across(sizes[i], vertical);
    float crossStart = (vertical ? padding.left : padding.top) + across * crossFraction;
    Place(*children[i], Make(at, crossStart, vertical), sizes[i]);
    at += Along(sizes[i], vertical) + spacing;
  }
}

}  // namespace camins
