// The growth as a resumable step: each Advance runs to the next frame boundary. A point reached
// with some of the frame's advance left over passes the rest to the next point in the same frame.
#include "navigation/GrowingLine.h"

#include <algorithm>

namespace camins {

namespace {
float Clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}
}  // namespace

GrowingLine::GrowingLine(PathLines& lines, Segments segment) : lines_(lines), segment_(segment) {}

bool GrowingLine::Advance() {
  while (true) {
    switch (phase_) {
      case Phase::NextPoint: {
        if (i >= lines_.steps) {
          emitting_ = false;  // emitted particles run out on their own
          phase_ = Phase::Stopped;
          return true;
        }
        pos = lines_.Point(segment_, i);
        drawingLine_.resize(static_cast<std::size_t>(i) + 1);
        if (i == 0) {
          drawingLine_[0] = pos;
          MoveTip();
          ++i;
          return true;
        }
        const Vector3 previous = drawingLine_[i - 1];
        segmentDistance = Vector3::Distance(previous, pos);
        phase_ = Phase::Growing;
        if (recorrido > 0) {
          drawingLine_[i] = previous + (pos - previous) * Clamp01(recorrido / segmentDistance);
          MoveTip();
          initPos = drawingLine_[i];
          recorrido = 0;
          return true;
        }
        initPos = previous;
        break;
      }
      case Phase::Growing:
        if (Grow()) return true;
        FinishPoint();
        break;
      case Phase::Stopped:
        phase_ = Phase::Ended;
        return false;
      case Phase::Ended:
        return false;
    }
  }
}

bool GrowingLine::Grow() {
  Vector3& point = drawingLine_[i];
  while (point != pos) {
    recorrido += lines_.appearSpeed;
    point = initPos + (pos - initPos) * Clamp01(recorrido / segmentDistance);
    MoveTip();
    if (point != pos || recorrido == segmentDistance) return true;
  }
  return false;
}

void GrowingLine::FinishPoint() {
  recorrido = recorrido > segmentDistance ? recorrido - segmentDistance : 0;
  ++i;
  phase_ = Phase::NextPoint;
}

}  // namespace camins
