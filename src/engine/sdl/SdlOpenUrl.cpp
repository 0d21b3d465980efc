/*
 * Hands an address to SDL and, on failure, logs SDL's error and returns false.
 */
#include "engine/sdl/SdlOpenUrl.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace camins::sdl {

bool SdlOpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Error("OpenURL " + url + ": " + SDL_GetError());
  return false;
}

}  // namespace camins::sdl
