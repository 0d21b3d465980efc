// Turns a map layout's ground and decoration into what the map shows under its paths: a meadow
// over the painted land, flat hills, fields, lakes and bridges, the river as a smooth stroke, and
// trees, pines, bushes, rocks, flowers and houses standing up towards the camera.
#pragma once

#include "engine/core/GameObject.h"
#include "navigation/MapLayout.h"

namespace camins {

class MapDecorationBuilder {
 public:
  // Under `parent`: "Ground", then one object per decoration entry in layout order, named after
  // its kind. Pictures come from assets/pictures/decoration/; without a drawing service the
  // objects are made without pictures.
  static void Build(const MapLayout& layout, GameObject& parent);

  // World height of a standing kind at scale 1, or length of a bridge.
  static float SizeOf(DecorationKind kind);
  // Whether a kind stands up towards the camera (else it lies on the ground).
  static bool Stands(DecorationKind kind);
};

}  // namespace camins
