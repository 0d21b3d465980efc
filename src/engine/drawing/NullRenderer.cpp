/*
 * Stands in for a real back end by recording draw calls rather than drawing them. Clear starts a
 * new record, SetClip sets the state that later calls are stamped with, and both draw methods
 * append an entry. Text and pictures become textures that have a size but no pixels.
 */
#include "engine/drawing/NullRenderer.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/formats/ImageHeader.h"

namespace camins {

float NullFontEngine::LineHeight(int pixelSize, bool) {
  return 1.2f * float(pixelSize);
}

// Three code points at pixel size 20 give 0.5 * 20 * 3 = 30.
float NullFontEngine::Width(int pixelSize, bool, const std::string& utf8) {
  return 0.5f * float(pixelSize) * float(CodePointStarts(utf8).size() - 1);
}

// Sizes round up to whole pixels, so a width of 22.5 becomes 23. Empty text has no texture.
TexturePtr NullFontEngine::Line(int pixelSize, bool bold, const std::string& utf8) {
  if (utf8.empty()) return nullptr;
  return std::make_shared<Texture>(int(std::ceil(Width(pixelSize, bold, utf8))),
                                   int(std::ceil(LineHeight(pixelSize, bold))));
}

// The clip state survives a clear; only the record and the colour change.
void NullRenderer::Clear(Color color) {
  calls_.clear();
  clearColor_ = color;
}

// The rectangle is copied, so the caller's may go away. Null leaves the old rectangle in place but
// marks later calls as unclipped, so `clipped` must be read before `clip`.
void NullRenderer::SetClip(const Rect* clip) {
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

void NullRenderer::DrawQuad(const Texture* texture, const Quad& c, const Rect& uv, Color color) {
  DrawCall call{texture, {}, clipped_, clip_};
  Vector2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
  for (int i = 0; i < 4; ++i) call.vertices.push_back({c[i], color, uvs[i]});
  calls_.push_back(std::move(call));
}

// Indices are expanded, so three recorded vertices in a row form a triangle. An index out of range
// throws from `at`.
void NullRenderer::DrawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                                 const std::vector<int>& indices) {
  DrawCall call{texture, {}, clipped_, clip_};
  for (int i : indices) call.vertices.push_back(vertices.at(std::size_t(i)));
  calls_.push_back(std::move(call));
}

TexturePtr NullRenderer::CreateTexture(int width, int height, const std::vector<std::uint8_t>&) {
  return std::make_shared<Texture>(width, height);
}

// The label is recorded before the header is read, so failed pictures count as decodes too.
TexturePtr NullRenderer::DecodePicture(const std::string& bytes, const std::string& label) {
  decoded_.push_back(label);
  auto header = ImageHeader::Read(bytes);
  if (!header) {
    Log::Error("picture " + label + ": not a PNG or JPEG picture");
    return nullptr;
  }
  return std::make_shared<Texture>(header->width, header->height);
}

bool NullRenderer::SaveScreenshot(const std::string& pngPath) {
  Log::Error("screenshot " + pngPath + ": the null back end draws no pixels");
  return false;
}

}  // namespace camins
