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
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/sdl/SdlTexture.h"

namespace camins::sdl {

class SoftwareQuadCache {
 public:
  SoftwareQuadCache(SDL_Renderer* renderer, std::weak_ptr<void> rendererAlive)
      : renderer_(renderer), rendererAlive_(std::move(rendererAlive)) {}

  // Called at the start of every frame.
  void NextFrame();
  // Has the copies of `texture` go with it.
  void Watch(SdlTexture& texture);
  // The copy that shows `src` of `texture` drawn into a w × h box with colour `c` and `flip`;
  // null while it is not worth making (the caller draws the slow way): until the same copy is
  // asked for in two frames running, unless `now`; or when there is no room for it. `held` tells
  // whether it was asked for the frame before too.
  const SdlTexture* Find(const SdlTexture& texture, const SDL_Rect& src, int w, int h, SDL_Color c,
                         int flip, bool now = false, bool* held = nullptr);
  // While there is no such copy yet (the picture changes size in every frame, under a zooming
  // camera), one of a near size that can stand in, to be scaled; null when there is none.
  const SdlTexture* FindNear(const SdlTexture& texture, const SDL_Rect& src, int w, int h,
                             SDL_Color c, int flip);
  // A plain colour at least w pixels wide and as high as h or a band of some rows, whose top left
  // part is drawn 1:1 with `c`'s alpha as the texture's alpha modulation: the software renderer
  // blends a picture without an alpha channel several times faster than it blends a filled
  // rectangle.
  const SdlTexture* FindFill(int w, int h, SDL_Color c);
  // What tells one shape of triangles from another.
  struct ShapeKey {
    std::uint64_t form;            // the shape up to its size and place, roughly
    std::uint64_t shape;           // the shape up to its place
    float extent;                  // its size: the longer side of its bounds, in pixels
    std::vector<Vector2> outline;  // its positions from its corner, as fractions of `extent`
  };
  // Triangles that keep their shape from frame to frame (a path on a map that pans), drawn once
  // into a w × h picture by `draw` and then copied. While a shape changes size in every frame
  // (the camera zooms), its picture from a near size stands in, to be drawn `scale` times its
  // size; once the size holds for two frames, the picture is drawn afresh at that size.
  const SdlTexture* FindShape(ShapeKey key, int w, int h,
                              const std::function<std::unique_ptr<SdlTexture>()>& draw,
                              float& scale);
  // Something in this frame was drawn roughly (a shape from a stand-in, a picture scaled without
  // smoothing): the next frame at rest draws it properly.
  bool drewStandIns() const { return drewStandIns_; }
  void DrewStandIn() { drewStandIns_ = true; }
  std::size_t size() const { return entries_.size() + shapes_.size(); }

 private:
  // Texture, part (x, y, w, h), colour, flip, and the size it is drawn at last.
  using Key = std::tuple<std::uint64_t, int, int, int, int, std::uint32_t, int, int, int>;
  struct Entry {
    std::unique_ptr<SdlTexture> copy;
    std::uint64_t lastFrame = 0;
  };
  // The entry's copy, made by `make` once the key was also used the frame before, or `now`.
  const SdlTexture* Lookup(const Key& key, int w, int h,
                           const std::function<std::unique_ptr<SdlTexture>()>& make,
                           bool now = false, bool* held = nullptr);
  std::unique_ptr<SdlTexture> Make(const SdlTexture& texture, const SDL_Rect& src, int w, int h,
                                   SDL_Color c, int flip);
  std::unique_ptr<SdlTexture> MakeFill(int w, int h, SDL_Color c);
  void Evict();
  // Frees the copies not drawn this frame or the last, to make room for a new one.
  void DropUnseen();

  // The copies of a texture that is gone.
  void Forget(std::uint64_t serial);

  SDL_Renderer* renderer_;
  std::weak_ptr<void> rendererAlive_;
  std::shared_ptr<void> alive_ = std::make_shared<char>(0);
  struct Fill {
    std::unique_ptr<SdlTexture> picture;
    std::uint64_t lastFrame = 0;
  };
  struct Shape {
    std::unique_ptr<SdlTexture> picture;
    std::uint64_t pictureShape = 0;  // the shape the picture shows, its size and outline
    bool exact = false;              // drawn for that shape, not a part of a pixel off
    float pictureExtent = 0;
    std::vector<Vector2> pictureOutline;
    std::uint64_t lastShape = 0;
    std::uint64_t lastFrame = 0;
  };
  std::size_t Pixels(const std::unique_ptr<SdlTexture>& t) const;
  static bool StandsIn(const Shape& s, const ShapeKey& key);
  std::map<Key, Entry> entries_;
  std::map<std::uint64_t, Shape> shapes_;  // by form
  bool drewStandIns_ = false;
  std::map<std::uint32_t, Fill> fills_;  // by colour
  std::uint64_t frame_ = 1;
  std::size_t pixels_ = 0;
  std::uint64_t serial_ = 1ull << 62;  // copies' own serials, apart from the sources'
};

}  // namespace camins::sdl
