// Text through SDL2_ttf: one open font per pixel size (a few kept), measured widths and drawn
// lines kept between frames, so a label that does not change costs one texture copy per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/text/FontEngine.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace camins::sdl {

class SdlFontEngine : public FontEngine {
 public:
  using TextureMaker = std::function<TexturePtr(SDL_Surface*)>;
  // `make` turns a drawn line into a texture of the renderer.
  SdlFontEngine(TextureMaker make, const std::string& assetsDir);
  ~SdlFontEngine() override;

  bool ready() const { return !regular_.empty(); }
  float LineHeight(int pixelSize, bool bold) override;
  float Width(int pixelSize, bool bold, const std::string& utf8) override;
  TexturePtr Line(int pixelSize, bool bold, const std::string& utf8) override;

  std::size_t cachedLines() const { return lines_.size(); }

 private:
  struct LineEntry {
    TexturePtr texture;
    std::uint64_t lastUse;
  };
  TTF_Font* Font(int pixelSize, bool bold);
  void TrimLines();

  TextureMaker make_;
  std::string regular_, bold_;
  bool ttfStarted_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::list<std::pair<int, bool>> fontUse_;  // most recent first
  std::unordered_map<std::string, float> widths_;
  std::unordered_map<std::string, LineEntry> lines_;
  std::uint64_t useCounter_ = 0;
  std::size_t linePixels_ = 0;
};

}  // namespace camins::sdl
