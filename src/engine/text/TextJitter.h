// A text effect that shakes the glyphs of the label on its object, each by its own random offset
// every frame, up to `strength` layout units; 0 keeps them still.
#pragma once

#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace camins {

class TextJitter : public Component {
 public:
  float strength = 0;

  void Update() override;
  bool Animating() const override { return strength > 0; }
  // The offset of glyph `index` this frame.
  Vector2 Offset(std::size_t index) const;

 private:
  std::vector<Vector2> offsets_;
  std::minstd_rand random_{12345};
};

}  // namespace camins
