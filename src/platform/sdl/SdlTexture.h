// A texture of the SDL renderer. It frees itself only while its renderer lives: SDL frees a
// renderer's textures with it, and pictures held by the game may outlive the window.
#pragma once

#include <memory>

#include "platform/Texture.h"

struct SDL_Texture;

namespace camins::sdl {

class SdlTexture : public Texture {
 public:
  SdlTexture(SDL_Texture* texture, int width, int height, bool opaque,
             std::weak_ptr<void> rendererAlive);
  ~SdlTexture() override;

  SDL_Texture* handle() const { return texture_; }
  // No pixel is see-through: drawn without blending unless faded.
  bool opaque() const { return opaque_; }

 private:
  SDL_Texture* texture_;
  bool opaque_;
  std::weak_ptr<void> rendererAlive_;
};

}  // namespace camins::sdl
