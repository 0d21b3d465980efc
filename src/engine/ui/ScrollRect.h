// A scroll list: a content element moved inside a viewport element by dragging (and the scroll
// wheel), kept within the content's bounds, gliding on after a flick. Horizontal by default.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace camins {

class ScrollRect : public Component {
 public:
  WeakRef<RectTransform> content;
  WeakRef<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = false;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed left after one second
  float scrollSensitivity = 40;     // layout units per wheel step

  RectTransform& rectTransform() { return RectTransform::Of(gameObject()); }
  void SetContent(RectTransform* rt) { content = rt ? rt->WeakAs<RectTransform>() : nullptr; }
  void SetViewport(RectTransform* rt) { viewport = rt ? rt->WeakAs<RectTransform>() : nullptr; }

  // Called by the input layer: a finger starts, moves (screen pixels since the last frame, y
  // down) and ends a drag.
  void OnBeginDrag();
  void OnDrag(Vector2 screenDelta);
  void OnEndDrag();
  void OnScroll(float wheelSteps);
  bool dragging() const { return dragging_; }
  Vector2 velocity() const { return velocity_; }

  // 0 shows the content's start, 1 its end.
  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value);

  void Update() override;
  bool Animating() const override { return !dragging_ && inertia && velocity_.SqrMagnitude() >= 1; }

 private:
  RectTransform* View();
  // How far the content can move to the left of its start (layout units, 0 or more).
  float HorizontalRange();
  float VerticalRange();
  void MoveBy(Vector2 delta);
  float UnitsPerPixel();

  bool dragging_ = false;
  Vector2 velocity_;  // layout units per second
  Vector2 pendingDrag_;
};

}  // namespace camins
