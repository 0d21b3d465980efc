// A flat collision area in the map's plane, a box or any polygon, placed by its object's
// transform: the limits the map camera's target may not leave.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"

namespace camins {

class Area2D : public Component {
 public:
  // Set by the scene: the outline in the object's own units, in order around the area (either
  // way round). A unit box at creation.
  std::vector<Vector2> points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  void SetBox(Vector2 center, Vector2 size);

  // The outline in world units (x and y of the transformed points).
  std::vector<Vector2> WorldPoints() const;
  // Flat: z is the object's world z, with no depth.
  Bounds bounds() const;
  bool OverlapPoint(Vector2 world) const;
  // The point itself when it lies inside the area (edges included), else the nearest point of the
  // outline. An area without points answers its object's position.
  Vector2 ClosestPoint(Vector2 world) const;
};

}  // namespace camins
