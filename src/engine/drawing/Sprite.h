// A picture: part of a texture (in texture pixels, origin at its lower left) with a pivot, a
// density and, for sliced backgrounds, the borders that do not stretch. Empty when it has no
// texture.
#pragma once

#include "engine/drawing/Texture.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace camins {

struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;  // texture pixels
  constexpr bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
  TexturePtr texture;
  Rect rect;                  // texture pixels
  Vector2 pivot{0.5f, 0.5f};  // fraction of rect
  float pixelsPerUnit = 100;  // texture pixels per world unit
  SpriteBorder border;

  static Sprite Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit = 100);
  // The texture's whole rectangle.
  static Sprite Whole(TexturePtr texture, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

  explicit operator bool() const { return texture != nullptr; }
  float aspect() const { return rect.height > 0 ? rect.width / rect.height : 1.f; }
  // The part of the texture as fractions, v counted from the top as the back end reads it.
  Rect UV() const;
  bool operator==(const Sprite& o) const {
    return texture == o.texture && rect == o.rect && pivot == o.pivot && border == o.border;
  }
};

}  // namespace camins
