// The drawing back end as the engine sees it: textured quads and triangles in output pixels
// (origin at the top left, y down), clipping, textures, picture decoding, fonts and screenshots.
// The SDL back end draws real pixels; the null back end records what was asked, for tests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Pending.h"
#include "engine/drawing/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/text/FontEngine.h"

namespace camins {

struct Vertex {
  Vector2 position;  // output pixels
  Color color;
  Vector2 uv;  // texture fractions, v from the top
};

// Corners in the order top-left, top-right, bottom-right, bottom-left as seen on the screen.
using Quad = std::array<Vector2, 4>;

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;

  virtual void Clear(Color color) = 0;
  // Only pixels inside `clip` are drawn from now on; null draws everywhere again.
  virtual void SetClip(const Rect* clip) = 0;
  // A texture part (uv) drawn over the quad, times the colour; no texture fills it with the colour.
  virtual void DrawQuad(const Texture* texture, const Quad& corners, const Rect& uv,
                        Color color) = 0;
  virtual void DrawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices) = 0;

  // A texture from straight RGBA bytes, four per pixel, rows from the top.
  virtual TexturePtr CreateTexture(int width, int height,
                                   const std::vector<std::uint8_t>& rgba) = 0;
  // A PNG or JPEG file's bytes decoded; null with a log line naming `label` when they cannot be.
  virtual TexturePtr DecodePicture(const std::string& bytes, const std::string& label) = 0;
  // The same, decoded while the frames go on where the back end can (downloaded pictures).
  using PendingTexture = Pending<TexturePtr>;
  virtual std::shared_ptr<PendingTexture> DecodePictureLater(std::string bytes,
                                                             const std::string& label) {
    return std::make_shared<Ready<TexturePtr>>(DecodePicture(bytes, label));
  }

  virtual FontEngine& fonts() = 0;
  // The pixels drawn so far this frame, as a PNG file.
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;
  // The last frame drew something roughly while it changed size (a zoom), and one more frame at
  // rest draws it properly.
  virtual bool DrewStandIns() const { return false; }

  // A picture of the world's still part, for back ends that draw it slowly (a software renderer):
  // drawn once, then shown moved and scaled while the view moves. Back ends without one draw
  // everything every frame.
  virtual bool HasStillLayer() const { return false; }
  // Draw calls from here to EndStillLayer go into the layer, a w × h picture cleared to `color`,
  // with no clip.
  virtual bool BeginStillLayer(int w, int h, Color color) {
    (void)w, (void)h, (void)color;
    return false;
  }
  virtual void EndStillLayer() {}
  // The layer on the screen, its pixel (x, y) at `offset` + `scale` × (x, y); drawn roughly.
  virtual void ShowStillLayer(float scale, Vector2 offset) { (void)scale, (void)offset; }
  // The layer's pixels go back to the system.
  virtual void DropStillLayer() {}

  // Until every picture handed to the worker is decoded (a stepped run's frame waits for them).
  virtual void WaitForDecodes() {}
};

}  // namespace camins
