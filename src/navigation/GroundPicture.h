// The map's illustrated ground, the largest picture of a map: decoded on the worker and made a
// texture a band of rows a frame after the scene is built, while the map's loading panel still
// covers it, so that its 11 MB texture is not made while the screen the pupil came from is still
// held. The map opens once it is in. When it cannot be had (logged), the plain meadow shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Pending.h"
#include "engine/core/WeakRef.h"
#include "engine/drawing/SpriteRenderer.h"
#include "engine/drawing/Texture.h"

namespace camins {

class GroundPicture : public Component {
 public:
  // Reads the picture's size at once and hands its decode to the worker; false, with a log line,
  // when the file cannot be read or is no picture. Nothing is asked where nothing draws.
  bool Begin(const std::string& path, int& width, int& height);

  std::vector<WeakRef<SpriteRenderer>> renderers;  // the ground and its mirror images
  WeakRef<GameObject> meadow;                      // shown again when the picture fails
  float pixelsPerUnit = 16;

  // True once the picture is drawn, or has failed and the meadow is back.
  bool ready() const { return !decoding_; }
  void Update() override;
  bool Animating() const override { return !ready(); }

 private:
  std::shared_ptr<Pending<TexturePtr>> decoding_;
};

}  // namespace camins
