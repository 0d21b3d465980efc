// Fits a picture into a reference rectangle without distorting it: the module's quiz background.
#pragma once

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Sprite.h"

namespace camins {

class PreserveAspectUI : public Component {
 public:
  RectTransform* canvas = nullptr;
  Image* img = nullptr;

  void Awake() override;
  void SetImage(const Sprite& newSprite);
};

}  // namespace camins
