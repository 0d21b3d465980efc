// A line strip through a list of points, with a width (world units, from start to end) and a
// colour (from start to end). Points are world positions, or the object's own when
// `useWorldSpace` is off. Drawn facing the camera, with mitred joins and optional round caps.
#pragma once

#include <vector>

#include "engine/drawing/Drawable.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace camins {

class LineRenderer : public Drawable {
 public:
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;
  int numCapVertices = 0;  // points of each round end; 0 ends square

  int positionCount() const { return int(positions_.size()); }
  void SetPositionCount(int count);
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& points) { positions_ = points; }
  const std::vector<Vector3>& positions() const { return positions_; }
  void SetWidth(float w) { startWidth = endWidth = w; }
  void SetColor(Color c) { startColor = endColor = c; }

  void Paint(const PaintContext& ctx) override;
  bool HashLook(LookHash& h) const override;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace camins
