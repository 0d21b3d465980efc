// Turns a map layout's waypoints into the map's quiz point markers: the waypoint objects with
// their links and standing points, each with its badge, touch area and QuizPointUI.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "navigation/MapLayout.h"
#include "navigation/MapPictures.h"
#include "navigation/QuizPointUI.h"

namespace camins {

class QuizPointsBuilder {
 public:
  // The markers under `parent`, in layout order. A waypoint's explicit ID is the marker's.
  static std::vector<QuizPointUI*> Build(const MapLayout& layout, GameObject& parent,
                                         const MapPictures& pictures);
};

}  // namespace camins
