// The module's quiz character: an object template that shows the character's picture, standing in
// its container and swaying gently so that the screen feels alive.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Objects.h"

namespace camins {

// The template for the character drawn in `picturePath` (a packaged picture).
Prefab QuizCharacterTemplate(const std::string& picturePath);

// A slow bob and lean of the character's rectangle around where it was placed.
class CharacterSway : public Component {
 public:
  float bobHeight = 10;  // layout units
  float leanDegrees = 2;
  float period = 2.6f;  // seconds

  void Start() override;
  void Update() override;

 private:
  float baseY_ = 0;
  float phase_ = 0;
};

}  // namespace camins
