/*
 * Measures and draws single lines of text with SDL_ttf, keeping three caches: open fonts, widths
 * and finished line textures. Width and Line look in their cache first and ask Font only on a
 * miss. Each cache has its own limit: the font used longest ago is closed, the widths are emptied
 * at once, and old lines are dropped by pixel count.
 */
#include "engine/sdl/SdlFontEngine.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sdl/FontLocator.h"
#include "engine/ui/Style.h"

namespace camins::sdl {

namespace {
constexpr std::size_t kMaxOpenFonts = 24;
constexpr std::size_t kMaxWidths = 8192;
constexpr std::size_t kMaxLinePixels = 24u << 20;  // about 96 MB of text textures at most

// The letter ends the digits of the size, so size and text cannot run together: "1" at 12 pixels
// is "12r:1", at 121 pixels "121r:1".
std::string Key(int px, bool bold, const std::string& text) {
  return std::to_string(px) + (bold ? "b:" : "r:") + text;
}
}  // namespace

SdlFontEngine::SdlFontEngine(TextureMaker make, const std::string& assetsDir)
    : make_(std::move(make)) {
  // SDL_ttf counts its starts: every engine starts and quits it once.
  if (TTF_Init() != 0) {
    Log::Error(std::string("TTF_Init: ") + TTF_GetError());
    return;
  }
  ttfStarted_ = true;
  FontLocator::Files files = FontLocator::Find(Style::fontFamily, assetsDir);
  regular_ = files.regular;
  bold_ = files.bold;
  if (regular_.empty())
    Log::Error(std::string("font: no file of ") + Style::fontFamily +
               " found; texts will not show (install fonts-dejavu-core)");
  if (bold_.empty()) bold_ = regular_;
}

// Fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes last, and only if the
// start succeeded.
SdlFontEngine::~SdlFontEngine() {
  lines_.clear();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

// The pointer stays valid only until a later call closes that font to make room, so use it at once
// and do not store it.
TTF_Font* SdlFontEngine::Font(int px, bool bold) {
  if (regular_.empty()) return nullptr;
  auto key = std::make_pair(px, bold);
  auto it = fonts_.find(key);
  fontUse_.remove(key);
  fontUse_.push_front(key);
  if (it != fonts_.end()) return it->second;
  const std::string& file = bold ? bold_ : regular_;
  TTF_Font* font = TTF_OpenFont(file.c_str(), px);
  if (!font) {
    Log::Error("font " + file + ": " + TTF_GetError());
    // Takes back the entry added above: the list must name only open fonts, since the loop below
    // closes whatever its end names.
    fontUse_.pop_front();
    return nullptr;
  }
  fonts_[key] = font;
  while (fonts_.size() > kMaxOpenFonts) {
    auto old = fontUse_.back();
    fontUse_.pop_back();
    TTF_CloseFont(fonts_[old]);
    fonts_.erase(old);
  }
  return font;
}

float SdlFontEngine::LineHeight(int px, bool bold) {
  TTF_Font* f = Font(px, bold);
  return f ? float(TTF_FontLineSkip(f)) : 1.2f * float(px);
}

float SdlFontEngine::Width(int px, bool bold, const std::string& text) {
  if (text.empty()) return 0;
  std::string key = Key(px, bold, text);
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  TTF_Font* f = Font(px, bold);
  int w = 0, h = 0;
  // An estimate of half the pixel size per character, for when the font cannot measure: four
  // characters at 20 pixels give 40. It is cached like a measured width.
  float width = 0.5f * float(px) * float(CodePointStarts(text).size() - 1);
  if (f && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) width = float(w);
  if (widths_.size() >= kMaxWidths) widths_.clear();
  widths_[key] = width;
  return width;
}

TexturePtr SdlFontEngine::Line(int px, bool bold, const std::string& text) {
  if (text.empty()) return nullptr;
  std::string key = Key(px, bold, text);
  if (auto it = lines_.find(key); it != lines_.end()) {
    it->second.lastUse = ++useCounter_;
    return it->second.texture;
  }
  TTF_Font* f = Font(px, bold);
  if (!f) return nullptr;
  // Drawn in white and keyed without a colour, so one texture can be tinted to any colour when it
  // is shown.
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) {
    Log::Error(std::string("text: ") + TTF_GetError());
    return nullptr;
  }
  // Read before make_, which may free the surface.
  int w = s->w, h = s->h;
  TexturePtr texture = make_(s);
  if (!texture) return nullptr;
  lines_[key] = {texture, ++useCounter_};
  linePixels_ += std::size_t(w) * std::size_t(h);
  TrimLines();
  return texture;
}

// Drops the lines used longest ago once the cache holds too many pixels.
void SdlFontEngine::TrimLines() {
  if (linePixels_ <= kMaxLinePixels) return;
  std::vector<std::pair<std::uint64_t, std::string>> byAge;
  for (auto& [key, e] : lines_) byAge.emplace_back(e.lastUse, key);
  std::sort(byAge.begin(), byAge.end());
  for (auto& [use, key] : byAge) {
    // Stops at half the limit rather than just below it, so that the sorting is not repeated for
    // every new line.
    if (linePixels_ <= kMaxLinePixels / 2) break;
    auto& t = lines_[key].texture;
    linePixels_ -= std::size_t(t->width()) * std::size_t(t->height());
    lines_.erase(key);
  }
}

}  // namespace camins::sdl
