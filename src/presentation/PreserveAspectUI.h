// Fits a picture into a reference rectangle without distorting it: the module's quiz background.
#pragma once

#include "engine/core/Component.h"
#include "engine/drawing/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace camins {

class PreserveAspectUI : public Component {
 public:
  RectTransform* canvas = nullptr;
  Image* img = nullptr;

  void Awake() override;
  void SetImage(const Sprite& newSprite);
};

}  // namespace camins
