// The SDL back end of the renderer interface: quads and triangles through SDL_Renderer
// (SDL_RenderGeometry, with straight copies for upright quads), textures, pictures decoded by
// SDL2_image, text through SDL2_ttf, and PNG screenshots of the frame drawn so far.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/drawing/Renderer.h"
#include "engine/sdl/SdlFontEngine.h"
#include "engine/sdl/SoftwareQuadCache.h"

struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace camins::sdl {

class BackgroundWorker;

class SdlRenderer : public Renderer {
 public:
  // The SDL renderer stays owned by the window; `assetsDir` may hold a shipped font.
  SdlRenderer(SDL_Renderer* renderer, const std::string& assetsDir);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  int width() const override;
  int height() const override;
  void Clear(Color color) override;
  void SetClip(const Rect* clip) override;
  void DrawQuad(const Texture* texture, const Quad& corners, const Rect& uv, Color color) override;
  void DrawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                     const std::vector<int>& indices) override;
  TexturePtr CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba) override;
  TexturePtr DecodePicture(const std::string& bytes, const std::string& label) override;
  // Decoded on the worker thread; made a texture on the main thread when taken.
  std::shared_ptr<PendingTexture> DecodePictureLater(std::string bytes,
                                                     const std::string& label) override;
  void WaitForDecodes() override;
  FontEngine& fonts() override { return *fonts_; }
  bool SaveScreenshot(const std::string& pngPath) override;
  bool DrewStandIns() const override { return copies_ && copies_->drewStandIns(); }
  // Under the software renderer only: the accelerated ones draw the world fast enough as it is.
  bool HasStillLayer() const override { return software_; }
  bool BeginStillLayer(int w, int h, Color color) override;
  void EndStillLayer() override;
  void ShowStillLayer(float scale, Vector2 offset) override;
  void DropStillLayer() override { layer_.reset(); }

  // A texture of this renderer from a surface of any format, which it takes.
  std::shared_ptr<SdlTexture> MakeTexture(SDL_Surface* surface);
  // The same a band of rows at a time, so that a large picture's is spread over frames: Begin
  // takes the surface (null where the texture is made in one piece: MakeTexture then), Continue
  // copies rows worth up to `pixels` (less what it copied) and answers the texture after the last.
  struct TextureInParts;
  std::unique_ptr<TextureInParts> BeginTexture(SDL_Surface* surface);
  std::shared_ptr<SdlTexture> ContinueTexture(TextureInParts& parts, std::int64_t& pixels);
  bool software() const { return software_; }

 private:
  // A texture of the software renderer holding a copy of `s`, and in `pixels` a surface over the
  // texture's own memory; null when it cannot be made.
  SDL_Texture* SoftwareTexture(SDL_Surface* s, SDL_Surface** pixels);
  // A rectangle of one colour, blended unless opaque.
  void Fill(const SDL_FRect& dst, SDL_Color c);
  // The colour of `src` of `t` when all its texels are the same, as far as the software
  // renderer keeps them and the part is small enough to look at.
  static std::optional<SDL_Color> UniformTexel(const SdlTexture& t, const SDL_Rect& src);
  // Under the software renderer, triangles that keep their shape while they move are copied from
  // a picture drawn once; false when these cannot be, and are to be drawn as they are.
  bool DrawCachedShape(const SdlTexture* t, const std::vector<SDL_Vertex>& v,
                       const std::vector<int>& indices);
  // An opaque picture's part mirrored and scaled without smoothing into `dst`, a band of rows at
  // a time through a picture of its own: SDL mirrors through temporary pictures many times
  // slower. False when it cannot be.
  bool DrawMirroredRoughly(const SdlTexture& picture, const SDL_Rect& src, const SDL_FRect& dst,
                           int flip);
  // A picture, or a part of it, drawn scaled into `dst`, blended.
  void DrawScaled(const SdlTexture& picture, const SDL_Rect* part, const SDL_FRect& dst);
  std::unique_ptr<SdlTexture> DrawShape(const SdlTexture* t, const std::vector<SDL_Vertex>& v,
                                        const std::vector<int>& indices, int w, int h);

  SDL_Renderer* renderer_;
  std::shared_ptr<void> alive_;
  std::unique_ptr<SdlFontEngine> fonts_;
  std::unique_ptr<SoftwareQuadCache> copies_;
  std::unique_ptr<SdlTexture> scratch_;  // where DrawScaled scales
  std::unique_ptr<SdlTexture> layer_;    // the still layer
  std::unique_ptr<SdlTexture> band_;     // where DrawMirroredRoughly mirrors
  SDL_Texture* beforeLayer_ = nullptr;   // the target drawn to before it
  bool inLayer_ = false;                 // drawing into it
  bool software_ = false;
  bool imageStarted_ = false;
  std::uint64_t serial_ = 0;
  // Last: its thread ends before the renderer's parts go.
  std::unique_ptr<BackgroundWorker> worker_;
};

// Writes what the renderer has drawn as a PNG file; false, with a log line, when it cannot.
bool SaveRendererPng(SDL_Renderer* renderer, const std::string& pngPath);

}  // namespace camins::sdl
