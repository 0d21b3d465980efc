// A rectangle element of a widget overlay: anchors in its parent's rectangle, a pivot, an anchored
// position (the pivot's offset from its anchor point) and a size delta, all in layout units.
// The anchored position is the truth; the object's transform follows it, and moving the transform
// (a tween, a world position) moves the anchored position with it.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace camins {

class Canvas;
class GameObject;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
 public:
  // The object's rectangle element, added when it has none.
  static RectTransform& Of(GameObject& object);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition();
  Vector2 sizeDelta() const { return sizeDelta_; }

  RectTransform& SetAnchorMin(Vector2 a);
  RectTransform& SetAnchorMax(Vector2 a);
  RectTransform& SetAnchors(Vector2 min, Vector2 max);
  // Both anchors on one point of the parent (a point anchor).
  RectTransform& SetAnchor(Vector2 a) { return SetAnchors(a, a); }
  RectTransform& SetPivot(Vector2 p);
  RectTransform& SetAnchoredPosition(Vector2 p);
  RectTransform& SetSizeDelta(Vector2 s);
  // Stretches over the parent, keeping these margins from its sides.
  RectTransform& Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Makes the rectangle this wide or high whatever its anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // In the element's own units, relative to its pivot.
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // Lower left, upper left, upper right, lower right, in world units.
  std::array<Vector3, 4> GetWorldCorners() const;

  Canvas* rootCanvas() const;
  // The element's corners on the screen (pixels from the top left, y down, as touches are), as
  // its overlay shows them: lower left, upper left, upper right, lower right.
  std::array<Vector2, 4> ScreenCorners() const;
  // The same for a rectangle in the element's own units (a label's lines within it).
  std::array<Vector2, 4> ScreenCorners(const Rect& local) const;
  Rect ScreenRect(const Rect& local) const;
  Rect ScreenRect() const;
  Vector2 ScreenCenter() const;
  bool ContainsScreenPoint(Vector2 screen) const;

  // Puts the transform where the anchored position says, taking up any move made through the
  // transform first. Every accessor does this; the layout pass does it for every element.
  void Sync();

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parent) const;
  Canvas* DrivingCanvas() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};

  bool synced_ = false;
  const GameObject* syncedParent_ = nullptr;
  Vector2 writtenLocal_;  // the local x, y this element last gave its transform
  Vector2 writtenReference_;
};

// Point-in-quad test for convex quads given in order around their edge.
bool QuadContains(const std::array<Vector2, 4>& quad, Vector2 p);

}  // namespace camins
