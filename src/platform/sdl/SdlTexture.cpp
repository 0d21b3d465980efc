/*
 * Takes over an SDL texture and destroys it with this object, reading an expired weak pointer as
 * the sign that the handle is already dead.
 */
#include "platform/sdl/SdlTexture.h"

#include <SDL.h>

namespace camins::sdl {

SdlTexture::SdlTexture(SDL_Texture* texture, int width, int height, bool opaque,
                       std::weak_ptr<void> rendererAlive)
    : Texture(width, height),
      texture_(texture),
      opaque_(opaque),
      rendererAlive_(std::move(rendererAlive)) {}

SdlTexture::~SdlTexture() {
  if (texture_ && !rendererAlive_.expired()) SDL_DestroyTexture(texture_);
}

}  // namespace camins::sdl
