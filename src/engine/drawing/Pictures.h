// Pictures from files and from downloaded bytes. A downloaded picture must be a whole PNG or a JPEG
// of at most 4096 × 4096 pixels, read from its header before anything is decoded, so that a hostile
// download cannot exhaust memory or hang the decoder; the game's own pictures are not capped. Every
// failure is a log line and an empty result.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Pending.h"
#include "engine/drawing/Sprite.h"
#include "engine/drawing/Texture.h"

namespace camins {

class Pictures {
 public:
  static constexpr int kMaxDownloadSide = 4096;
  // A progressive JPEG is decoded once per scan. Real pictures have about ten; thousands of
  // repeated scan headers make one picture take minutes.
  static constexpr std::size_t kMaxDownloadScans = 100;

  // A packaged picture (a path under assets/, or any file path), as a sprite of the whole texture.
  static Sprite Load(const std::string& path, Vector2 pivot = {0.5f, 0.5f},
                     float pixelsPerUnit = 100);
  static TexturePtr LoadTexture(const std::string& path);
  // Packaged pictures decoded while the frames go on and made textures a few a frame; the answer,
  // asked once a frame, is true once all are in, and holds them till dropped (a scene's preparer).
  // Empty where nothing draws.
  static std::function<bool()> Preload(const std::vector<std::string>& paths);
  // Bytes that came over the network; `source` names them in log lines.
  static TexturePtr FromDownload(const std::string& bytes, const std::string& source);
  // The same, checked at once and decoded while the frames go on where the back end can.
  static std::shared_ptr<Pending<TexturePtr>> FromDownloadLater(std::string bytes,
                                                                const std::string& source);
};

}  // namespace camins
