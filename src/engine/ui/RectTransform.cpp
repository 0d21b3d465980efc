/*
 * Turns anchors, pivot, size and anchored position into a rectangle around the pivot and a local
 * position on the Transform. Sync works both ways: it first takes in a move made directly on the
 * transform, then writes the resulting position back, which is why setters call it before and
 * after a change. Sizes are not stored but worked out up the chain of parents when asked for. The
 * root of a screen overlay is the exception, with size and place from its Canvas. Screen queries
 * sync, transform the corners to world space and project them through the outermost canvas.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/drawing/Screen.h"
#include "engine/ui/Canvas.h"

namespace camins {

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

Canvas* RectTransform::DrivingCanvas() const {
  Canvas* c = gameObject().GetComponent<Canvas>();
  // A nested or world canvas does not drive its rectangle, which then follows its anchors like any
  // other element.
  return c && c->isScreenSpace() && c->isRootCanvas() ? c : nullptr;
}

Rect RectTransform::ParentRect() const {
  GameObject* p = gameObject().parent();
  RectTransform* prt = p ? p->GetComponent<RectTransform>() : nullptr;
  return prt ? prt->rect() : Rect();
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  // The pivot picks the point between the anchors: in a parent 200 wide starting at -100, anchors
  // 0 and 0.5 with pivot 0.5 give 0.25, so the reference is x = -50.
  Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
            anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
}

Rect RectTransform::rect() const {
  Vector2 size;
  if (Canvas* c = DrivingCanvas()) {
    size = c->size();
  } else {
    Rect parent = ParentRect();
    size = {parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  }
  // The origin is the pivot, so a width of 180 with pivot 0.5 runs from -90 to 90.
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Sync() {
  if (Canvas* c = DrivingCanvas()) {
    // SyncRoot puts the transform at the centre of the covered area, so the pivot must be the
    // centre too.
    pivot_ = {0.5f, 0.5f};
    c->SyncRoot();
    return;
  }
  const GameObject* parent = gameObject().parent();
  Vector2 reference = AnchorReference(ParentRect());
  Vector3 local = transform().localPosition();
  Vector2 now{local.x, local.y};
  if (!synced_ && now.x == 0 && now.y == 0) {
    // Just made: the anchored position (the origin unless set) tells where the element is.
  } else if (!synced_ || parent != syncedParent_) {
    // Placed through its transform before, or moved to another parent: the transform tells.
    anchoredPosition_ = now - reference;
  } else if (now.x != writtenLocal_.x || now.y != writtenLocal_.y) {
    // The move is measured from the reference of the last write, as the parent may have been
    // resized since. With reference -50 then and a transform now at -30, the anchored position is
    // 20; if the reference has become -60, the element goes to -40.
    anchoredPosition_ = now - writtenReference_;
  }
  synced_ = true;
  syncedParent_ = parent;
  writtenReference_ = reference;
  writtenLocal_ = reference + anchoredPosition_;
  // Writes only a changed position, and keeps the depth set on the transform.
  if (writtenLocal_.x != now.x || writtenLocal_.y != now.y)
    transform().SetLocalPosition({writtenLocal_.x, writtenLocal_.y, local.z});
}

Vector2 RectTransform::anchoredPosition() {
  Sync();
  return anchoredPosition_;
}

RectTransform& RectTransform::SetAnchorMin(Vector2 a) {
  // Settles a move of the transform under the old anchors; the second call then places the element
  // by the new ones.
  Sync();
  anchorMin_ = a;
  Sync();
  return *this;
}

RectTransform& RectTransform::SetAnchorMax(Vector2 a) {
  Sync();
  anchorMax_ = a;
  Sync();
  return *this;
}

RectTransform& RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  Sync();
  return *this;
}

RectTransform& RectTransform::SetPivot(Vector2 p) {
  Sync();
  // The anchored position stays, so the rectangle shifts around it: at width 100, going from pivot
  // 0.5 to 0 moves the left edge from -50 to 0.
  pivot_ = p;
  Sync();
  return *this;
}

RectTransform& RectTransform::SetAnchoredPosition(Vector2 p) {
  // Without this call a transform moved since the last one would win over the new value, as the
  // second call would read the position back from it.
  Sync();
  anchoredPosition_ = p;
  Sync();
  return *this;
}

RectTransform& RectTransform::SetSizeDelta(Vector2 s) {
  Sync();
  sizeDelta_ = s;
  Sync();
  return *this;
}

RectTransform& RectTransform::Stretch(float left, float bottom, float right, float top) {
  Sync();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  // In a parent 200 wide, margins of 10 left and 30 right give a width of 160, and with pivot 0.5
  // an anchored position of 5 - 15 = -10.
  sizeDelta_ = {-(left + right), -(bottom + top)};
  // The pivot sits between the two margins in proportion to where it is in the rectangle.
  anchoredPosition_ = {left * (1 - pivot_.x) - right * pivot_.x,
                       bottom * (1 - pivot_.y) - top * pivot_.y};
  Sync();
  return *this;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  Sync();
  // Solves the size formula of rect() for the size delta: 150 wide between anchors 0 and 1 of a
  // parent 200 wide needs -50.
  Rect parent = ParentRect();
  if (axis == RectAxis::Horizontal)
    sizeDelta_.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
  Sync();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  // Syncs this element alone; its ancestors count as their transforms stand.
  const_cast<RectTransform*>(this)->Sync();
  Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
          t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

Canvas* RectTransform::rootCanvas() const {
  // Each canvas further up replaces the one found before, so the outermost is returned.
  Canvas* found = nullptr;
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
  const_cast<RectTransform*>(this)->Sync();
  return ScreenCorners(rect());
}

std::array<Vector2, 4> RectTransform::ScreenCorners(const Rect& r) const {
  const_cast<RectTransform*>(this)->Sync();
  const Transform& t = transform();
  const std::array<Vector3, 4> world{
      t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
      t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
  std::array<Vector2, 4> out{};
  Canvas* canvas = rootCanvas();
  for (int i = 0; i < 4; ++i) {
    if (canvas)
      canvas->ToScreen(world[std::size_t(i)], out[std::size_t(i)]);
    else
      out[std::size_t(i)] = {world[std::size_t(i)].x, Screen::size().y - world[std::size_t(i)].y};
  }
  return out;
}

Rect RectTransform::ScreenRect() const {
  const_cast<RectTransform*>(this)->Sync();
  return ScreenRect(rect());
}

Rect RectTransform::ScreenRect(const Rect& local) const {
  auto c = ScreenCorners(local);
  // Starts from a real corner, since starting at zero would stretch the box to the screen's
  // origin.
  Vector2 lo = c[0], hi = c[0];
  for (const Vector2& p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect::MinMax(lo, hi);
}

Vector2 RectTransform::ScreenCenter() const {
  auto c = ScreenCorners();
  // Corners 0 and 2 lie opposite each other in the order ScreenCorners gives them.
  return (c[0] + c[2]) * 0.5f;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  return QuadContains(ScreenCorners(), screen);
}

bool QuadContains(const std::array<Vector2, 4>& q, Vector2 p) {
  // Inside when the point is on the same side of all four edges (either winding).
  bool anyPos = false, anyNeg = false;
  for (std::size_t i = 0; i < 4; ++i) {
    Vector2 a = q[i], b = q[(i + 1) % 4];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 0) anyPos = true;
    if (cross < 0) anyNeg = true;
  }
  // A point on an edge has a cross product of 0 there and sets neither flag, so edges count as
  // inside.
  return !(anyPos && anyNeg);
}

}  // namespace camins
