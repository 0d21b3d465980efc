// A path line that grows from one waypoint to the other, a fixed distance per frame, with the
// tip effect riding on its last point. It only computes the points; the path drawer's routine
// copies them into a line each frame.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "navigation/PathLines.h"
#include "navigation/Segments.h"

namespace camins {

class GrowingLine {
 public:
  // `lines` gives the points and the speed and must outlive this line.
  GrowingLine(PathLines& lines, Segments segment);

  // Runs the line up to its next wait for a frame: true when it waits, false once it has ended.
  // The first call belongs to the frame the line starts in.
  bool Advance();

  const std::vector<Vector3>& points() const { return drawingLine_; }
  Vector3 tip() const { return tip_; }
  // False once the line is complete and its tip has been stopped.
  bool emitting() const { return emitting_; }
  bool ended() const { return phase_ == Phase::Ended; }

 private:
  enum class Phase { NextPoint, Growing, Stopped, Ended };

  void MoveTip() { tip_ = drawingLine_.back(); }
  // The rest of the present point after its head start: grows it; true when it waits.
  bool Grow();
  // Hands what was drawn beyond the present point to the next one.
  void FinishPoint();

  PathLines& lines_;
  Segments segment_;
  std::vector<Vector3> drawingLine_;
  Vector3 tip_;
  bool emitting_ = true;
  Phase phase_ = Phase::NextPoint;

  float recorrido = 0;        // distance drawn towards the present point
  int i = 0;                  // the present point
  Vector3 pos;                // the present point's final position
  float segmentDistance = 0;  // from the previous point to `pos`
  Vector3 initPos;            // where the present point starts moving from
};

}  // namespace camins
