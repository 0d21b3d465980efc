/*
 * Teardown runs in a fixed order: the destroy callback gets the serial first, then the pixel
 * surface goes, then the texture, if its renderer still lives.
 */
#include "engine/sdl/SdlTexture.h"

#include <SDL.h>

namespace camins::sdl {

SdlTexture::SdlTexture(SDL_Texture* texture, SDL_Surface* pixels, int width, int height,
                       bool opaque, std::uint64_t serial, std::weak_ptr<void> rendererAlive)
    : Texture(width, height),
      texture_(texture),
      pixels_(pixels),
      opaque_(opaque),
      serial_(serial),
      rendererAlive_(std::move(rendererAlive)) {}

SdlTexture::~SdlTexture() {
  if (onDestroy_) onDestroy_(serial_);
  // Before the texture, since the surface may be a view of its memory.
  if (pixels_) SDL_FreeSurface(pixels_);
  if (texture_ && !rendererAlive_.expired()) SDL_DestroyTexture(texture_);
}

}  // namespace camins::sdl
