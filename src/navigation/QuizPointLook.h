// The look of a quiz point marker on the map: a round badge in the subject's colour that faces
// the camera, hollow while its quiz is not passed, gold-rimmed with a tick once passed and with a
// star when perfect, over a soft shadow on the ground, with the touch area around it.
#pragma once

#include "engine/core/GameObject.h"
#include "navigation/MapPictures.h"
#include "navigation/QuizPointUI.h"

namespace camins {

class QuizPointLook {
 public:
  // World units: the badge's width, and the touch area around it on the ground, taller than
  // wide because the upright badge reaches further up and down the screen than its footprint.
  static constexpr float kBadgeSize = 3.4f;
  static constexpr float kTouchWidth = 3.6f;
  static constexpr float kTouchHeight = 4.4f;

  // Gives a waypoint object (a NodeComponent, and the standing-point child "PlayerPosition" when
  // there is one) its marker: the parts below it, the touch area and a QuizPointUI that knows them.
  static QuizPointUI& Build(GameObject& waypoint, const MapPictures& pictures);
};

}  // namespace camins
