/*
 * Moves the content through its anchored position and corrects it against the viewport's screen
 * rectangle. Drags, wheel steps and the glide all end in MoveBy, which applies the axis switches
 * and the bounds. While a drag lasts, OnDrag gathers movement in pendingDrag_ and Update turns it
 * into velocity_; after the release Update spends that speed as a glide.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace camins {

RectTransform* ScrollRect::View() {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

float ScrollRect::UnitsPerPixel() {
  RectTransform* v = View();
  if (!v) return 1;
  Rect screen = v->ScreenRect();
  float w = v->rect().width;
  // Measured across the width and used for both axes; a zero width falls back to 1 rather than
  // dividing by zero.
  return screen.width > 0 && w > 0 ? w / screen.width : 1.f;
}

float ScrollRect::HorizontalRange() {
  RectTransform *c = content.Get(), *v = View();
  if (!c || !v) return 0;
  return std::max(0.f, c->rect().width - v->rect().width);
}

float ScrollRect::VerticalRange() {
  RectTransform *c = content.Get(), *v = View();
  if (!c || !v) return 0;
  return std::max(0.f, c->rect().height - v->rect().height);
}

float ScrollRect::horizontalNormalizedPosition() {
  RectTransform *c = content.Get(), *v = View();
  float range = HorizontalRange();
  if (!c || !v || range <= 0) return 0;
  float left = c->ScreenRect().x, viewLeft = v->ScreenRect().x;
  // With content 1500 and a viewport 500 units wide the range is 1000, so content lying 250 units
  // to the left gives 0.25.
  return std::clamp((viewLeft - left) * UnitsPerPixel() / range, 0.f, 1.f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  RectTransform* c = content.Get();
  float range = HorizontalRange();
  if (!c || range <= 0) return;
  float now = horizontalNormalizedPosition();
  Vector2 p = c->anchoredPosition();
  // Shifts by the difference from the present position, so the anchors and pivot do not matter:
  // going from 0.25 to 0.75 over a range of 1000 moves the content 500 units left.
  c->SetAnchoredPosition({p.x - (std::clamp(value, 0.f, 1.f) - now) * range, p.y});
}

void ScrollRect::MoveBy(Vector2 delta) {
  RectTransform *c = content.Get(), *v = View();
  if (!c || !v) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  Vector2 p = c->anchoredPosition();
  c->SetAnchoredPosition(p + delta);
  // Keep the content over the viewport: its start never right of the viewport's start, its end
  // never left of the viewport's end.
  Rect cs = c->ScreenRect(), vs = v->ScreenRect();
  float k = UnitsPerPixel();
  Vector2 fix;
  if (horizontal) {
    // Content that fits is held at the start. Otherwise a gap at either end is closed: a viewport
    // from 0 to 500 and content from -700 to 400 pixels, at 2 units per pixel, give a fix of 200
    // units.
    if (cs.width <= vs.width || cs.x > vs.x)
      fix.x = (vs.x - cs.x) * k;
    else if (cs.xMax() < vs.xMax())
      fix.x = (vs.xMax() - cs.xMax()) * k;
  }
  // Screen y runs down, layout y up.
  if (vertical) {
    if (cs.height <= vs.height || cs.y > vs.y)
      fix.y = (cs.y - vs.y) * k;
    else if (cs.yMax() < vs.yMax())
      fix.y = (cs.yMax() - vs.yMax()) * k;
  }
  if (fix.x != 0 || fix.y != 0) {
    c->SetAnchoredPosition(c->anchoredPosition() + fix);
    // Meeting a bound stops the glide on that axis only.
    if (fix.x != 0) velocity_.x = 0;
    if (fix.y != 0) velocity_.y = 0;
  }
}

void ScrollRect::OnBeginDrag() {
  dragging_ = true;
  velocity_ = {};
}

void ScrollRect::OnDrag(Vector2 screenDelta) {
  Vector2 d = Vector2{screenDelta.x, -screenDelta.y} * UnitsPerPixel();
  pendingDrag_ += d;
  MoveBy(d);
}

void ScrollRect::OnEndDrag() {
  dragging_ = false;
}

void ScrollRect::OnScroll(float steps) {
  MoveBy(horizontal && !vertical ? Vector2{steps * scrollSensitivity, 0}
                                 : Vector2{0, -steps * scrollSensitivity});
}

void ScrollRect::Update() {
  float dt = Time::unscaledDeltaTime();
  if (dt <= 0) return;
  if (dragging_) {
    // The speed of the last frames, for the glide after the finger leaves.
    Vector2 v = pendingDrag_ / dt;
    // At dt 0.02 the newest frame weighs 0.2. A finger held still adds no movement, so the speed
    // dies away before the release.
    velocity_ = Vector2::Lerp(velocity_, v, std::min(1.f, dt * 10));
    pendingDrag_ = {};
    return;
  }
  pendingDrag_ = {};
  if (!inertia || velocity_.SqrMagnitude() < 1) {
    velocity_ = {};
    return;
  }
  // The power makes the slowdown independent of the frame rate: two half-second steps leave the
  // same 0.135 as one full second.
  velocity_ = velocity_ * std::pow(decelerationRate, dt);
  MoveBy(velocity_ * dt);
}

}  // namespace camins
