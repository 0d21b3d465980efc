// Tinted and scaled copies of textures for the software renderer, which copies a texture 1:1
// without a tint several times faster than it scales or tints one. A copy is made once the same
// picture has been drawn at the same size and colour in two frames running (so an animation
// does not fill the cache), and dropped when it has not been drawn for a while.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "platform/sdl/SdlTexture.h"

namespace camins::sdl {

class SoftwareQuadCache {
 public:
  SoftwareQuadCache(SDL_Renderer* renderer, std::weak_ptr<void> rendererAlive)
      : renderer_(renderer), rendererAlive_(std::move(rendererAlive)) {}

  // Called at the start of every frame.
  void NextFrame();
  // The copy that shows `src` of `texture` drawn into a w × h box with colour `c` and `flip`;
  // null while it is not worth making (the caller draws the slow way).
  const SdlTexture* Find(const SdlTexture& texture, const SDL_Rect& src, int w, int h, SDL_Color c,
                         int flip);
  // A plain colour at least w × h, whose top left part is drawn 1:1 with `c`'s alpha as the
  // texture's alpha modulation: the software renderer blends a picture without an alpha channel
  // several times faster than it blends a filled rectangle.
  const SdlTexture* FindFill(int w, int h, SDL_Color c);
  // Triangles that keep their shape from frame to frame (a path on a map that pans), drawn once
  // into a w × h picture by `draw` and then copied; `shape` tells shapes apart.
  const SdlTexture* FindShape(std::uint64_t shape, int w, int h,
                              const std::function<std::unique_ptr<SdlTexture>()>& draw);
  std::size_t size() const { return entries_.size(); }

 private:
  using Key = std::tuple<std::uint64_t, int, int, int, int, int, int, std::uint32_t, int>;
  struct Entry {
    std::unique_ptr<SdlTexture> copy;
    std::uint64_t lastFrame = 0;
  };
  // The entry's copy, made by `make` once the key was also used the frame before.
  const SdlTexture* Lookup(const Key& key, int w, int h,
                           const std::function<std::unique_ptr<SdlTexture>()>& make);
  std::unique_ptr<SdlTexture> Make(const SdlTexture& texture, const SDL_Rect& src, int w, int h,
                                   SDL_Color c, int flip);
  std::unique_ptr<SdlTexture> MakeFill(int w, int h, SDL_Color c);
  void Evict();
  // Frees the copies not drawn this frame or the last, to make room for a new one.
  void DropUnseen();

  SDL_Renderer* renderer_;
  std::weak_ptr<void> rendererAlive_;
  struct Fill {
    std::unique_ptr<SdlTexture> picture;
    std::uint64_t lastFrame = 0;
  };
  std::map<Key, Entry> entries_;
  std::map<std::uint32_t, Fill> fills_;  // by colour
  std::uint64_t frame_ = 1;
  std::size_t pixels_ = 0;
  std::uint64_t serial_ = 1ull << 62;  // copies' own serials, apart from the sources'
};

}  // namespace camins::sdl
