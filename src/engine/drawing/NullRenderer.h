// The null drawing back end for unit tests: no pixels, fixed text metrics (every code point half
// an em wide, lines 1.2 em apart), picture sizes read from their headers, and a record of the
// frame's draw calls so that tests can check what would be on the screen.
#pragma once

#include <string>
#include <vector>

#include "engine/drawing/Renderer.h"

namespace camins {

class NullFontEngine : public FontEngine {
 public:
  float LineHeight(int pixelSize, bool bold) override;
  float Width(int pixelSize, bool bold, const std::string& utf8) override;
  TexturePtr Line(int pixelSize, bool bold, const std::string& utf8) override;
};

class NullRenderer : public Renderer {
 public:
  struct DrawCall {
    const Texture* texture;
    std::vector<Vertex> vertices;  // a quad's four corners, or the triangles' vertices
    bool clipped;
    Rect clip;
  };

  explicit NullRenderer(int width = 1920, int height = 1080) : width_(width), height_(height) {}
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  int width() const override { return width_; }
  int height() const override { return height_; }
  void Clear(Color color) override;
  void SetClip(const Rect* clip) override;
  void DrawQuad(const Texture* texture, const Quad& corners, const Rect& uv, Color color) override;
  void DrawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                     const std::vector<int>& indices) override;
  TexturePtr CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba) override;
  TexturePtr DecodePicture(const std::string& bytes, const std::string& label) override;
  FontEngine& fonts() override { return fonts_; }
  bool SaveScreenshot(const std::string& pngPath) override;

  // Pictures decoded so far, by label: a test can tell that a build found them decoded ahead.
  int decodes() const { return int(decoded_.size()); }
  const std::vector<std::string>& decoded() const { return decoded_; }
  // Calls since the last Clear.
  const std::vector<DrawCall>& calls() const { return calls_; }
  Color clearColor() const { return clearColor_; }

 private:
  int width_, height_;
  std::vector<std::string> decoded_;
  NullFontEngine fonts_;
  std::vector<DrawCall> calls_;
  bool clipped_ = false;
  Rect clip_;
  Color clearColor_;
};

}  // namespace camins
