// The look of the map's path lines: the template that the path drawer copies for every line, a
// trail with a sparkling tip that shows only while the line grows.
#pragma once

#include "engine/core/Objects.h"

namespace camins {

class PathLook {
 public:
  // Name of the child that carries the tip's particle effect.
  static constexpr const char* kTipName = "Tip";

  // An object with a PathTrail (its line renderer) and, below it, the tip's particle effect.
  static Prefab AvaibleLine();
};

}  // namespace camins
