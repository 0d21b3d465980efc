// A texture of the SDL renderer. It frees itself only while its renderer lives: SDL frees a
// renderer's textures with it, and pictures held by the game may outlive the window. Under the
// software renderer it also keeps its pixels, from which tinted and scaled copies are made.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/drawing/Texture.h"

struct SDL_Texture;
struct SDL_Surface;

namespace camins::sdl {

class SdlTexture : public Texture {
 public:
  // Takes `pixels` (ARGB8888, may be null; under the software renderer a view of the texture's
  // own memory); `serial` tells textures apart for their whole life.
  SdlTexture(SDL_Texture* texture, SDL_Surface* pixels, int width, int height, bool opaque,
             std::uint64_t serial, std::weak_ptr<void> rendererAlive);
  ~SdlTexture() override;

  SDL_Texture* handle() const { return texture_; }
  SDL_Surface* pixels() const { return pixels_; }
  // No pixel is see-through: drawn without blending unless faded.
  bool opaque() const { return opaque_; }
  std::uint64_t serial() const { return serial_; }
  // Called with the serial when the texture goes: copies made of it can go too.
  void OnDestroy(std::function<void(std::uint64_t)> call) { onDestroy_ = std::move(call); }

 private:
  SDL_Texture* texture_;
  SDL_Surface* pixels_;
  bool opaque_;
  std::uint64_t serial_;
  std::weak_ptr<void> rendererAlive_;
  std::function<void(std::uint64_t)> onDestroy_;
};

}  // namespace camins::sdl
