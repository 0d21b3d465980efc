#include "engine/sdl/SoftwareQuadCache.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace camins::sdl {

namespace {
constexpr std::uint64_t kKeepFrames = 120;
constexpr std::size_t kMaxPixels = 3u << 20;  // about 12 MB of copies at most
// A plain colour is kept this many rows high at most, and drawn in bands.
constexpr int kFillRows = 64;
// A copy or a shape's picture stands in for sizes up to this much smaller or larger: scaled
// further, its edges would show the scaling.
constexpr float kMaxStandInScale = 1.25f;
// ... and only when its corners lie where the shape's would, to this part of a pixel.
constexpr float kStandInTolerance = 0.5f;

std::uint32_t Pack(SDL_Color c) {
  return std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a;
}
}  // namespace

void SoftwareQuadCache::NextFrame() {
  ++frame_;
  drewStandIns_ = false;
  if (frame_ % 30 == 0) Evict();
}

void SoftwareQuadCache::Watch(SdlTexture& texture) {
  texture.OnDestroy([this, alive = std::weak_ptr<void>(alive_)](std::uint64_t serial) {
    if (!alive.expired()) Forget(serial);
  });
}

void SoftwareQuadCache::Forget(std::uint64_t serial) {
  auto from = entries_.lower_bound(
      Key{serial, INT_MIN, INT_MIN, INT_MIN, INT_MIN, 0, INT_MIN, INT_MIN, INT_MIN});
  auto to = from;
  for (; to != entries_.end() && std::get<0>(to->first) == serial; ++to)
    pixels_ -= Pixels(to->second.copy);
  entries_.erase(from, to);
}

void SoftwareQuadCache::Evict() {
  std::erase_if(fills_,
                [this](const auto& f) { return f.second.lastFrame + kKeepFrames < frame_; });
  // Gone when not drawn for a while, or lately when there are too many.
  auto drop = [this](auto& kept, auto picture) {
    for (auto it = kept.begin(); it != kept.end();) {
      std::uint64_t last = it->second.lastFrame;
      if (last + kKeepFrames < frame_ || (pixels_ > kMaxPixels && last + 2 < frame_)) {
        pixels_ -= Pixels(it->second.*picture);
        it = kept.erase(it);
      } else {
        ++it;
      }
    }
  };
  drop(entries_, &Entry::copy);
  drop(shapes_, &Shape::picture);
}

std::size_t SoftwareQuadCache::Pixels(const std::unique_ptr<SdlTexture>& t) const {
  return t ? std::size_t(t->width()) * std::size_t(t->height()) : 0;
}

void SoftwareQuadCache::DropUnseen() {
  // Entries stay (a reference to one may be held); only their pictures go.
  for (auto& [key, e] : entries_)
    if (e.copy && e.lastFrame + 1 < frame_) {
      pixels_ -= Pixels(e.copy);
      e.copy.reset();
    }
  for (auto& [form, s] : shapes_)
    if (s.picture && s.lastFrame + 1 < frame_) {
      pixels_ -= Pixels(s.picture);
      s.picture.reset();
    }
}

const SdlTexture* SoftwareQuadCache::Find(const SdlTexture& texture, const SDL_Rect& src, int w,
                                          int h, SDL_Color c, int flip, bool now, bool* held) {
  if (!texture.pixels() || w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0) return nullptr;
  Key key{texture.serial(), src.x, src.y, src.w, src.h, Pack(c), flip, w, h};
  return Lookup(
      key, w, h, [&] { return Make(texture, src, w, h, c, flip); }, now, held);
}

const SdlTexture* SoftwareQuadCache::FindNear(const SdlTexture& texture, const SDL_Rect& src, int w,
                                              int h, SDL_Color c, int flip) {
  const Key from{texture.serial(), src.x, src.y, src.w, src.h, Pack(c), flip, INT_MIN, INT_MIN};
  auto samePart = [&](const Key& k) {
    return std::get<0>(k) == texture.serial() && std::get<1>(k) == src.x &&
           std::get<2>(k) == src.y && std::get<3>(k) == src.w && std::get<4>(k) == src.h &&
           std::get<5>(k) == Pack(c) && std::get<6>(k) == flip;
  };
  auto best = entries_.end();
  float bestOff = kMaxStandInScale;
  for (auto it = entries_.lower_bound(from); it != entries_.end() && samePart(it->first); ++it) {
    const SdlTexture* copy = it->second.copy.get();
    if (!copy) continue;
    // How far off in size, as a factor of at least 1, on the worse of the two sides.
    float rx = float(w) / float(copy->width()), ry = float(h) / float(copy->height());
    float off = std::max({rx, 1 / rx, ry, 1 / ry});
    if (off <= bestOff) best = it, bestOff = off;
  }
  if (best == entries_.end()) return nullptr;
  best->second.lastFrame = frame_;  // in use: not to be dropped to make room
  drewStandIns_ = true;
  return best->second.copy.get();
}

const SdlTexture* SoftwareQuadCache::FindFill(int w, int h, SDL_Color c) {
  if (w <= 0 || h <= 0) return nullptr;
  Fill& f = fills_[Pack({c.r, c.g, c.b, 255})];
  std::uint64_t last = f.lastFrame;
  f.lastFrame = frame_;
  h = std::min(h, kFillRows);
  if (f.picture && f.picture->width() >= w && f.picture->height() >= h) return f.picture.get();
  if (last + 1 != frame_ && !f.picture) return nullptr;
  // Grown in steps, so that a panel that grows in an animation does not remake it every frame.
  int fw = std::max(f.picture ? f.picture->width() : 0, (w + 63) / 64 * 64);
  int fh = std::max(f.picture ? f.picture->height() : 0, std::min((h + 15) / 16 * 16, kFillRows));
  f.picture = MakeFill(fw, fh, c);
  return f.picture.get();
}

const SdlTexture* SoftwareQuadCache::FindShape(
    ShapeKey key, int w, int h, const std::function<std::unique_ptr<SdlTexture>()>& draw,
    float& scale) {
  scale = 1;
  if (w <= 0 || h <= 0 || key.extent <= 0) return nullptr;
  Shape& s = shapes_[key.form];
  const bool seenLately = s.lastFrame + 1 >= frame_;
  const bool held = seenLately && s.lastShape == key.shape;
  s.lastShape = key.shape;
  s.lastFrame = frame_;
  // A picture drawn for a shape a part of a pixel off stands in only while it moves: held, the
  // shape is drawn as it is, the same however the view came to rest.
  if (s.picture && s.pictureShape == key.shape && (s.exact || !held)) {
    if (!s.exact) drewStandIns_ = true;
    return s.picture.get();
  }
  if (s.picture && !held && StandsIn(s, key)) {
    // Within a part of a pixel in size too (a pan's rounding): the same shape while it moves.
    if (std::fabs(key.extent - s.pictureExtent) < kStandInTolerance) {
      s.pictureShape = key.shape;
      s.exact = false;
      drewStandIns_ = true;
      return s.picture.get();
    }
    scale = key.extent / s.pictureExtent;
    drewStandIns_ = true;
    return s.picture.get();
  }
  // A shape seen once may never come again (a line growing): drawn as it is until seen twice.
  if (!s.picture && !seenLately) return nullptr;
  const std::size_t size = std::size_t(w) * std::size_t(h);
  pixels_ -= Pixels(s.picture);
  s.picture.reset();
  if (pixels_ + size > kMaxPixels) DropUnseen();
  if (pixels_ + size > kMaxPixels) return nullptr;
  s.picture = draw();
  if (!s.picture) return nullptr;
  pixels_ += size;
  s.pictureShape = key.shape;
  s.exact = true;
  s.pictureExtent = key.extent;
  s.pictureOutline = std::move(key.outline);
  return s.picture.get();
}

bool SoftwareQuadCache::StandsIn(const Shape& s, const ShapeKey& key) {
  const float ratio = key.extent / s.pictureExtent;
  if (ratio > kMaxStandInScale || ratio * kMaxStandInScale < 1 ||
      s.pictureOutline.size() != key.outline.size())
    return false;
  // The same outline but for its size: no corner off by more than a part of a pixel.
  const float tolerance = kStandInTolerance / key.extent;
  for (std::size_t i = 0; i < key.outline.size(); ++i)
    if (std::fabs(key.outline[i].x - s.pictureOutline[i].x) > tolerance ||
        std::fabs(key.outline[i].y - s.pictureOutline[i].y) > tolerance)
      return false;
  return true;
}

const SdlTexture* SoftwareQuadCache::Lookup(
    const Key& key, int w, int h, const std::function<std::unique_ptr<SdlTexture>()>& make,
    bool now, bool* held) {
  Entry& e = entries_[key];
  std::uint64_t last = e.lastFrame;
  e.lastFrame = frame_;
  if (held) *held = last + 1 == frame_;
  if (e.copy) return e.copy.get();
  if (last + 1 != frame_ && !now) return nullptr;
  const std::size_t size = std::size_t(w) * std::size_t(h);
  if (pixels_ + size > kMaxPixels) DropUnseen();
  if (pixels_ + size > kMaxPixels) return nullptr;
  e.copy = make();
  if (e.copy) pixels_ += std::size_t(w) * std::size_t(h);
  return e.copy.get();
}

std::unique_ptr<SdlTexture> SoftwareQuadCache::MakeFill(int w, int h, SDL_Color c) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, c.r, c.g, c.b));
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, out);
  SDL_FreeSurface(out);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return std::make_unique<SdlTexture>(t, nullptr, w, h, true, ++serial_, rendererAlive_);
}

std::unique_ptr<SdlTexture> SoftwareQuadCache::Make(const SdlTexture& texture, const SDL_Rect& src,
                                                    int w, int h, SDL_Color c, int flip) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_Rect from = src;
  SDL_Surface* in = texture.pixels();
  SDL_SetSurfaceBlendMode(in, SDL_BLENDMODE_NONE);
  bool ok = (src.w == w && src.h == h) ? SDL_BlitSurface(in, &from, out, nullptr) == 0
                                       : SDL_SoftStretchLinear(in, &from, out, nullptr) == 0;
  if (!ok) {
    SDL_FreeSurface(out);
    return nullptr;
  }
  // The tint, and a mirror, into the pixels themselves.
  bool opaque = texture.opaque() && c.a == 255;
  Uint32* px = static_cast<Uint32*>(out->pixels);
  int stride = out->pitch / 4;
  bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
  for (int y = 0; y < h && tinted; ++y)
    for (int x = 0; x < w; ++x) {
      Uint32 p = px[y * stride + x];
      Uint32 a = (p >> 24) * c.a / 255, r = ((p >> 16) & 255) * c.r / 255;
      Uint32 g = ((p >> 8) & 255) * c.g / 255, b = (p & 255) * c.b / 255;
      px[y * stride + x] = a << 24 | r << 16 | g << 8 | b;
    }
  if (flip & SDL_FLIP_HORIZONTAL)
    for (int y = 0; y < h; ++y) std::reverse(px + y * stride, px + y * stride + w);
  if (flip & SDL_FLIP_VERTICAL)
    for (int y = 0; y < h / 2; ++y)
      std::swap_ranges(px + y * stride, px + y * stride + w, px + (h - 1 - y) * stride);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, out);
  SDL_FreeSurface(out);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return std::make_unique<SdlTexture>(t, nullptr, w, h, opaque, ++serial_, rendererAlive_);
}

}  // namespace camins::sdl
