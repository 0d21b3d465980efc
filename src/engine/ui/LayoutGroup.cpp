/*
 * Collects the children that take part in a layout and turns positions counted down from the top
 * left into anchored positions, which count up.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace camins {

RectTransform& LayoutGroup::rectTransform() {
  return RectTransform::Of(gameObject());
}

std::vector<RectTransform*> LayoutGroup::ShownChildren() const {
  std::vector<RectTransform*> out;
  for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
    GameObject* c = gameObject().GetChild(i);
    if (!c->activeSelf() || c->destroyPending()) continue;
    if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

void LayoutGroup::Place(RectTransform& child, Vector2 topLeft, Vector2 size) {
  Vector2 pivot = child.pivot();
  child.SetAnchors({0, 1}, {0, 1});
  child.SetSizeDelta(size);
  // The anchored position is that of the pivot: a 100 by 40 child at (10, 20) with a centred pivot
  // gets (60, -40).
  child.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -(topLeft.y + (1 - pivot.y) * size.y)});
}

Vector2 LayoutGroup::BlockStart(Vector2 available, Vector2 block) const {
  int a = int(childAlignment);
  // Here y grows downwards, so the lower row gives 1.
  float fx = float(a % 3) * 0.5f, fy = float(a / 3) * 0.5f;
  return {padding.left + (available.x - block.x) * fx, padding.top + (available.y - block.y) * fy};
}

}  // namespace camins
