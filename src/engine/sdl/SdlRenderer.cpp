#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/base/Log.h"
#include "engine/formats/ImageHeader.h"
#include "engine/sdl/BackgroundWorker.h"
#include "engine/sdl/SdlTexture.h"

namespace camins::sdl {

namespace {

// Shapes of triangles larger than this are drawn afresh every frame rather than kept.
constexpr float kMaxCachedShapeArea = 512 * 512;
// A shape's rough form tells positions apart to this fraction of its extent.
constexpr float kFormSteps = 16;
// Pictures cut at the screen's edge and at most this large on the screen are copied whole.
constexpr float kWholeCopyArea = 512 * 512;
// Copies of pictures at most this large stand in for near sizes, and are made at once.
constexpr int kStandInArea = 256 * 256;
// Pictures drawn at least this large are scaled roughly until they hold still.
constexpr float kRoughScaleArea = 256 * 256;
// Picture parts up to this many texels are looked at for being one colour.
constexpr int kMaxUniformScan = 128 * 128;
// See-through fills at least this large are drawn from a cached plain picture in software.
constexpr float kCachedFillArea = 128 * 128;

// A 64-bit FNV-1a hash of whole numbers.
struct Fnv {
  std::uint64_t hash = 1469598103934665603ull;
  void Mix(std::int64_t value) { hash = (hash ^ std::uint64_t(value)) * 1099511628211ull; }
};

Uint8 Byte(float v) {
  return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

SDL_Color ToSdl(Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

const SdlTexture* AsSdl(const Texture* t) {
  return dynamic_cast<const SdlTexture*>(t);
}

// Colour and blending of one draw; an opaque picture drawn whole skips blending.
SDL_Texture* Prepare(const SdlTexture* t, SDL_Color c) {
  if (!t) return nullptr;
  SDL_Texture* h = t->handle();
  SDL_SetTextureColorMod(h, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(h, c.a);
  if (t->opaque())
    SDL_SetTextureBlendMode(h, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return h;
}

bool Near(float a, float b) {
  return std::fabs(a - b) < 0.01f;
}

// Row y of a 32-bit surface.
const Uint32* Row(const SDL_Surface* s, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                         std::size_t(y) * std::size_t(s->pitch));
}

// Every pixel's alpha is full in rows [y0, y1): the picture can be copied without blending. `s`
// is ARGB8888.
bool OpaqueRows(SDL_Surface* s, int y0, int y1) {
  if (SDL_MUSTLOCK(s)) return false;
  for (int y = y0; y < y1; ++y) {
    const Uint32* row = Row(s, y);
    Uint32 all = 0xff000000u;
    for (int x = 0; x < s->w; ++x) all &= row[x];
    if (all < 0xff000000u) return false;
  }
  return true;
}

bool Opaque(SDL_Surface* s) {
  return OpaqueRows(s, 0, s->h);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::string& assetsDir)
    : renderer_(renderer),
      alive_(std::make_shared<char>(0)),
      worker_(std::make_unique<BackgroundWorker>()) {
  int want = IMG_INIT_PNG | IMG_INIT_JPG;
  if ((IMG_Init(want) & want) != want) Log::Error(std::string("IMG_Init: ") + IMG_GetError());
  imageStarted_ = true;
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  if (software_) copies_ = std::make_unique<SoftwareQuadCache>(renderer_, alive_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  fonts_ = std::make_unique<SdlFontEngine>(
      [this](SDL_Surface* s) { return TexturePtr(MakeTexture(s)); }, assetsDir);
}

SdlRenderer::~SdlRenderer() {
  worker_.reset();  // a decode under way ends before the decoders are shut
  fonts_.reset();
  copies_.reset();
  scratch_.reset();
  layer_.reset();
  band_.reset();
  // Textures still held by the game free nothing from here on.
  alive_.reset();
  if (imageStarted_) IMG_Quit();
}

int SdlRenderer::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlRenderer::Clear(Color color) {
  if (copies_) copies_->NextFrame();
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::SetClip(const Rect* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  int x0 = int(std::floor(clip->x)), y0 = int(std::floor(clip->y));
  int x1 = int(std::ceil(clip->xMax())), y1 = int(std::ceil(clip->yMax()));
  // An empty clip in SDL means none: keep one pixel off the screen instead.
  SDL_Rect r = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::DrawQuad(const Texture* texture, const Quad& q, const Rect& uv, Color color) {
  SDL_Color c = ToSdl(color);
  if (c.a == 0) return;
  const SdlTexture* t = AsSdl(texture);
  bool upright =
      Near(q[0].y, q[1].y) && Near(q[2].y, q[3].y) && Near(q[0].x, q[3].x) && Near(q[1].x, q[2].x);
  if (upright) {
    // Whole pixels, so that neighbouring quads (the cells of a sliced panel) meet without a seam.
    float x0 = std::round(std::min(q[0].x, q[1].x)), x1 = std::round(std::max(q[0].x, q[1].x));
    float y0 = std::round(std::min(q[0].y, q[3].y)), y1 = std::round(std::max(q[0].y, q[3].y));
    if (x1 <= x0 || y1 <= y0) return;
    // Only the part on the screen is drawn: a zoomed-in map picture many screens wide would
    // otherwise be scaled (and cached) whole. The part is cut at whole texels, so its edges may
    // shift by half a texel, which is invisible at the game's picture sizes.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    float cx0 = std::max(x0, 0.f), cy0 = std::max(y0, 0.f);
    float cx1 = std::min(x1, float(outW)), cy1 = std::min(y1, float(outH));
    if (cx1 <= cx0 || cy1 <= cy0) return;
    const SDL_FRect whole{x0, y0, x1 - x0, y1 - y0};
    const bool cut = cx0 != x0 || cy0 != y0 || cx1 != x1 || cy1 != y1;
    Rect shown = uv;
    if (cut) {
      bool mirrorX = q[0].x > q[1].x, mirrorY = q[0].y > q[3].y;
      float fx0 = (cx0 - x0) / (x1 - x0), fx1 = (cx1 - x0) / (x1 - x0);
      float fy0 = (cy0 - y0) / (y1 - y0), fy1 = (cy1 - y0) / (y1 - y0);
      if (mirrorX) std::tie(fx0, fx1) = std::make_pair(1 - fx1, 1 - fx0);
      if (mirrorY) std::tie(fy0, fy1) = std::make_pair(1 - fy1, 1 - fy0);
      shown = {uv.x + uv.width * fx0, uv.y + uv.height * fy0, uv.width * (fx1 - fx0),
               uv.height * (fy1 - fy0)};
      x0 = cx0, y0 = cy0, x1 = cx1, y1 = cy1;
    }
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    if (!t) {
      Fill(dst, c);
      return;
    }
    auto texels = [t](const Rect& part) {
      return SDL_Rect{int(std::lround(part.x * float(t->width()))),
                      int(std::lround(part.y * float(t->height()))),
                      std::max(1, int(std::lround(part.width * float(t->width())))),
                      std::max(1, int(std::lround(part.height * float(t->height()))))};
    };
    const SDL_Rect src = texels(shown);
    // The middle of a sliced panel is one colour: stretching it is filling.
    if (std::optional<SDL_Color> texel = copies_ ? UniformTexel(*t, src) : std::nullopt) {
      Fill(dst, {Uint8(texel->r * c.r / 255), Uint8(texel->g * c.g / 255),
                 Uint8(texel->b * c.b / 255), Uint8(texel->a * c.a / 255)});
      return;
    }
    int flip =
        (q[0].x > q[1].x ? SDL_FLIP_HORIZONTAL : 0) | (q[0].y > q[3].y ? SDL_FLIP_VERTICAL : 0);
    bool plain = src.w == int(dst.w) && src.h == int(dst.h) && flip == 0 && c.r == 255 &&
                 c.g == 255 && c.b == 255 && c.a == 255;
    // Drawn the same the frame before: whatever is drawn now is what the screen rests on.
    bool held = false;
    if (copies_ && !plain) {
      // The copy is of the part on the screen; or, for a picture cut at the screen's edge and
      // small enough, of the whole picture, shown in part: the part changes in every frame while
      // the picture slides off, the whole copy lasts. Larger ones are not copied ahead.
      const bool copyWhole = cut && whole.w * whole.h <= kWholeCopyArea;
      const SDL_FRect box = copyWhole ? whole : dst;
      const SDL_Rect boxSrc = copyWhole ? texels(uv) : src;
      const int bw = int(box.w), bh = int(box.h);
      const SdlTexture* copy = copies_->Find(*t, boxSrc, bw, bh, c, flip, false, &held);
      // While its size changes, a small one is drawn from its copy at a near size, or copied at
      // once to stand in for the frames to come. (A large one waits for its size to hold.)
      const bool small = bw * bh <= kStandInArea;
      const SdlTexture* near =
          copy || !small || held ? nullptr : copies_->FindNear(*t, boxSrc, bw, bh, c, flip);
      if (!copy && !near && (copyWhole || !cut) && small)
        copy = copies_->Find(*t, boxSrc, bw, bh, c, flip, true);
      if (const SdlTexture* from = copy ? copy : near) {
        const float sx = float(from->width()) / box.w, sy = float(from->height()) / box.h;
        SDL_Rect part{
            int(std::lround((dst.x - box.x) * sx)), int(std::lround((dst.y - box.y) * sy)),
            std::max(1, int(std::lround(dst.w * sx))), std::max(1, int(std::lround(dst.h * sy)))};
        if (copy)
          SDL_RenderCopyF(renderer_, copy->handle(), &part, &dst);
        else
          DrawScaled(*near, &part, dst);
        return;
      }
    }
    SDL_Texture* h = Prepare(t, c);
    // A large picture changing size or part in every frame (a map that zooms or pans) is scaled
    // roughly, several times faster; the next frame at rest copies it smoothly.
    const bool rough = copies_ && !held && (src.w != int(dst.w) || src.h != int(dst.h)) &&
                       dst.w * dst.h >= kRoughScaleArea && t->opaque() && c.a == 255;
    if (rough && flip && c.r == 255 && c.g == 255 && c.b == 255 &&
        DrawMirroredRoughly(*t, src, dst, flip)) {
      copies_->DrewStandIn();
      return;
    }
    if (rough) {
      SDL_SetTextureScaleMode(h, SDL_ScaleModeNearest);
      copies_->DrewStandIn();
    }
    if (flip)
      SDL_RenderCopyExF(renderer_, h, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    else
      SDL_RenderCopyF(renderer_, h, &src, &dst);
    if (rough) SDL_SetTextureScaleMode(h, SDL_ScaleModeLinear);
    return;
  }
  std::vector<Vertex> v{{q[0], color, {uv.x, uv.y}},
                        {q[1], color, {uv.xMax(), uv.y}},
                        {q[2], color, {uv.xMax(), uv.yMax()}},
                        {q[3], color, {uv.x, uv.yMax()}}};
  DrawTriangles(texture, v, {0, 1, 2, 0, 2, 3});
}

void SdlRenderer::DrawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                                const std::vector<int>& indices) {
  if (vertices.empty() || indices.empty()) return;
  std::vector<SDL_Vertex> v;
  v.reserve(vertices.size());
  for (const Vertex& x : vertices)
    v.push_back({{x.position.x, x.position.y}, ToSdl(x.color), {x.uv.x, x.uv.y}});
  const SdlTexture* t = AsSdl(texture);
  if (copies_ && DrawCachedShape(t, v, indices)) return;
  SDL_Texture* h = Prepare(t, {255, 255, 255, 255});
  if (t && t->opaque()) SDL_SetTextureBlendMode(h, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, h, v.data(), int(v.size()), indices.data(), int(indices.size()));
}

void SdlRenderer::Fill(const SDL_FRect& dst, SDL_Color c) {
  if (c.a == 0) return;
  if (copies_ && c.a < 255 && dst.w * dst.h >= kCachedFillArea)
    if (const SdlTexture* fill = copies_->FindFill(int(dst.w), int(dst.h), c)) {
      SDL_SetTextureAlphaMod(fill->handle(), c.a);
      const int w = int(dst.w), h = int(dst.h), band = fill->height();
      for (int y = 0; y < h; y += band) {
        SDL_Rect part{0, 0, w, std::min(band, h - y)};
        SDL_FRect to{dst.x, dst.y + float(y), float(w), float(part.h)};
        SDL_RenderCopyF(renderer_, fill->handle(), &part, &to);
      }
      return;
    }
  // Blending an opaque fill costs many times a plain one in the software renderer.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(renderer_, &dst);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

std::optional<SDL_Color> SdlRenderer::UniformTexel(const SdlTexture& t, const SDL_Rect& src) {
  SDL_Surface* s = t.pixels();
  if (!s || src.w * src.h > kMaxUniformScan || src.x < 0 || src.y < 0 || src.x + src.w > s->w ||
      src.y + src.h > s->h)
    return std::nullopt;
  const Uint32 first = Row(s, src.y)[src.x];
  for (int y = src.y; y < src.y + src.h; ++y) {
    const Uint32* r = Row(s, y);
    for (int x = src.x; x < src.x + src.w; ++x)
      if (r[x] != first) return std::nullopt;
  }
  return SDL_Color{Uint8(first >> 16), Uint8(first >> 8), Uint8(first), Uint8(first >> 24)};
}

bool SdlRenderer::DrawCachedShape(const SdlTexture* t, const std::vector<SDL_Vertex>& v,
                                  const std::vector<int>& indices) {
  // Drawn alone into a picture of its own, a shape must look as it does on the screen: so only
  // one alpha throughout, and a texture only on a single quad. (A see-through shape's picture
  // holds each pixel once, where drawn afresh its overlapping triangles, a round end over the
  // band, blend twice: a difference of a few levels at those spots, for frames many times
  // cheaper.)
  const Uint8 alpha = v[0].color.a;
  bool oneAlpha =
      std::all_of(v.begin(), v.end(), [alpha](const SDL_Vertex& x) { return x.color.a == alpha; });
  if (!oneAlpha || (t && (v.size() != 4 || indices.size() != 6))) return false;
  float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
  for (const SDL_Vertex& x : v) {
    x0 = std::min(x0, x.position.x), x1 = std::max(x1, x.position.x);
    y0 = std::min(y0, x.position.y), y1 = std::max(y1, x.position.y);
  }
  int w = int(std::ceil(x1 - x0)) + 1, h = int(std::ceil(y1 - y0)) + 1;
  if (float(w) * float(h) > kMaxCachedShapeArea) return false;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_FRect dst{std::round(x0), std::round(y0), float(w), float(h)};
  if (dst.x >= float(outW) || dst.y >= float(outH) || dst.x + dst.w <= 0 || dst.y + dst.h <= 0)
    return true;  // wholly off the screen
  // The shape up to where it lies: positions from its corner to an eighth of a pixel. Its form,
  // the shape up to its size as well, is told roughly by a key and exactly by its positions as
  // fractions of its extent.
  const float extent = std::max({x1 - x0, y1 - y0, 1.f});
  Fnv shape, form;
  auto both = [&](std::int64_t value) { shape.Mix(value), form.Mix(value); };
  both(t ? std::int64_t(t->serial()) : 0);
  both(std::int64_t(v.size()));
  // The still layer's shapes apart from the screen's: pictures of shapes a part of a pixel off
  // stand in for each other, and the screen at rest shows only its own.
  both(inLayer_ ? 1 : 0);
  std::vector<Vector2> outline;
  outline.reserve(v.size());
  for (const SDL_Vertex& x : v) {
    shape.Mix(std::lround((x.position.x - x0) * 8));
    shape.Mix(std::lround((x.position.y - y0) * 8));
    outline.push_back({(x.position.x - x0) / extent, (x.position.y - y0) / extent});
    both(std::int64_t(x.color.r) << 24 | x.color.g << 16 | x.color.b << 8 | x.color.a);
    both(std::lround(x.tex_coord.x * 4096));
    both(std::lround(x.tex_coord.y * 4096));
  }
  for (int i : indices) both(i);
  for (const Vector2& p : {outline.front(), outline[outline.size() / 2],
                           Vector2{(x1 - x0) / extent, (y1 - y0) / extent}}) {
    form.Mix(std::lround(p.x * kFormSteps));
    form.Mix(std::lround(p.y * kFormSteps));
  }
  float scale = 1;
  const SdlTexture* copy = copies_->FindShape(
      {form.hash, shape.hash, extent, std::move(outline)}, w, h,
      [&] {
        std::vector<SDL_Vertex> moved = v;
        for (SDL_Vertex& x : moved) x.position.x -= x0, x.position.y -= y0;
        return DrawShape(t, moved, indices, w, h);
      },
      scale);
  if (!copy) return false;
  if (scale != 1) {
    // A stand-in drawn at a near size, scaled about the shape's corner.
    DrawScaled(*copy, nullptr,
               {x0, y0, float(copy->width()) * scale, float(copy->height()) * scale});
    return true;
  }
  SDL_RenderCopyF(renderer_, copy->handle(), nullptr, &dst);
  return true;
}

bool SdlRenderer::DrawMirroredRoughly(const SdlTexture& picture, const SDL_Rect& src,
                                      const SDL_FRect& dst, int flip) {
  constexpr int kBandRows = 32;
  SDL_Surface* in = picture.pixels();
  const int w = int(std::lround(dst.w)), h = int(std::lround(dst.h));
  if (!in || w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 ||
      src.x + src.w > in->w || src.y + src.h > in->h)
    return false;
  if (!band_ || band_->width() < w) {
    band_.reset();
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, w, kBandRows);
    if (!t) return false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    band_ = std::make_unique<SdlTexture>(t, nullptr, w, kBandRows, true, ++serial_, alive_);
  }
  const bool mirrorX = flip & SDL_FLIP_HORIZONTAL, mirrorY = flip & SDL_FLIP_VERTICAL;
  // The texel column of each pixel, at its centre.
  std::vector<int> texel(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) {
    const int u = std::min(src.w - 1, int((std::int64_t(x) * 2 + 1) * src.w / (2 * w)));
    texel[std::size_t(x)] = src.x + (mirrorX ? src.w - 1 - u : u);
  }
  const int x0 = int(std::lround(dst.x)), y0 = int(std::lround(dst.y));
  for (int top = 0; top < h; top += kBandRows) {
    const int rows = std::min(kBandRows, h - top);
    void* memory = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(band_->handle(), nullptr, &memory, &pitch) != 0) return false;
    for (int y = 0; y < rows; ++y) {
      const int v = std::min(src.h - 1, int((std::int64_t(top + y) * 2 + 1) * src.h / (2 * h)));
      const Uint32* from = Row(in, src.y + (mirrorY ? src.h - 1 - v : v));
      Uint32* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(memory) + std::size_t(y) * pitch);
      for (int x = 0; x < w; ++x) to[x] = from[texel[std::size_t(x)]];
    }
    SDL_UnlockTexture(band_->handle());
    SDL_Rect part{0, 0, w, rows}, onto{x0, y0 + top, w, rows};
    SDL_RenderCopy(renderer_, band_->handle(), &part, &onto);
  }
  return true;
}

void SdlRenderer::DrawScaled(const SdlTexture& picture, const SDL_Rect* part,
                             const SDL_FRect& dst) {
  // The software renderer scales and blends in one pass several times slower than it scales
  // without blending and then blends 1:1: so the scaling goes to a scratch picture first.
  const int w = int(std::lround(dst.w)), h = int(std::lround(dst.h));
  if (w <= 0 || h <= 0) return;
  if (!scratch_ || scratch_->width() < w || scratch_->height() < h) {
    const int sw = std::max(w, scratch_ ? scratch_->width() : 0);
    const int sh = std::max(h, scratch_ ? scratch_->height() : 0);
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sw, sh);
    if (!t) {
      SDL_RenderCopyF(renderer_, picture.handle(), part, &dst);
      return;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    scratch_ = std::make_unique<SdlTexture>(t, nullptr, sw, sh, false, ++serial_, alive_);
  }
  SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, scratch_->handle()) != 0) {
    SDL_RenderCopyF(renderer_, picture.handle(), part, &dst);
    return;
  }
  SDL_Rect scaled{0, 0, w, h};
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(picture.handle(), &mode);
  SDL_SetTextureBlendMode(picture.handle(), SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, picture.handle(), part, &scaled);
  SDL_SetTextureBlendMode(picture.handle(), mode);
  SDL_SetRenderTarget(renderer_, screen);
  SDL_SetTextureBlendMode(scratch_->handle(), mode);
  SDL_FRect to{dst.x, dst.y, float(w), float(h)};
  SDL_RenderCopyF(renderer_, scratch_->handle(), &scaled, &to);
}

bool SdlRenderer::BeginStillLayer(int w, int h, Color color) {
  if (!software_ || w <= 0 || h <= 0) return false;
  if (!layer_ || layer_->width() != w || layer_->height() != h) {
    layer_.reset();
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return false;
    layer_ = std::make_unique<SdlTexture>(t, nullptr, w, h, true, ++serial_, alive_);
  }
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, layer_->handle()) != 0) return false;
  inLayer_ = true;
  beforeLayer_ = before;
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

void SdlRenderer::EndStillLayer() {
  if (!inLayer_) return;
  SDL_SetRenderTarget(renderer_, beforeLayer_);
  beforeLayer_ = nullptr;
  inLayer_ = false;
}

void SdlRenderer::ShowStillLayer(float scale, Vector2 offset) {
  if (!layer_ || scale <= 0) return;
  SDL_Texture* h = layer_->handle();
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_SetTextureBlendMode(h, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(h, SDL_ScaleModeNearest);
  if (std::fabs(scale - 1) < 1e-4f) {
    // Moved only: whole pixels, a plain copy.
    SDL_Rect dst{int(std::lround(offset.x)), int(std::lround(offset.y)), layer_->width(),
                 layer_->height()};
    SDL_RenderCopy(renderer_, h, nullptr, &dst);
  } else {
    // Only the part that covers the screen: SDL scales a copy reaching past the screen's edge
    // into a temporary picture of its whole size first.
    SDL_Rect src{int(std::lround(-offset.x / scale)), int(std::lround(-offset.y / scale)),
                 int(std::lround(float(outW) / scale)), int(std::lround(float(outH) / scale))};
    src.x = std::clamp(src.x, 0, layer_->width() - 1);
    src.y = std::clamp(src.y, 0, layer_->height() - 1);
    src.w = std::clamp(src.w, 1, layer_->width() - src.x);
    src.h = std::clamp(src.h, 1, layer_->height() - src.y);
    SDL_Rect dst{0, 0, outW, outH};
    SDL_RenderCopy(renderer_, h, &src, &dst);
  }
  // Never rested on: the frame at rest draws the world sharp again.
  if (copies_) copies_->DrewStandIn();
}

std::unique_ptr<SdlTexture> SdlRenderer::DrawShape(const SdlTexture* t,
                                                   const std::vector<SDL_Vertex>& v,
                                                   const std::vector<int>& indices, int w, int h) {
  SDL_Texture* picture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!picture) return nullptr;
  SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, picture) != 0) {
    SDL_DestroyTexture(picture);
    return nullptr;
  }
  // Written, not blended: the picture's pixels are the shape's own, see-through around it.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_Texture* source = t ? t->handle() : nullptr;
  if (source) {
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  }
  SDL_RenderGeometry(renderer_, source, v.data(), int(v.size()), indices.data(),
                     int(indices.size()));
  if (source)
    SDL_SetTextureBlendMode(source, t->opaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer_, screen);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
  return std::make_unique<SdlTexture>(picture, nullptr, w, h, false, ++serial_, alive_);
}

std::shared_ptr<SdlTexture> SdlRenderer::MakeTexture(SDL_Surface* surface) {
  if (!surface) return nullptr;
  const int w = surface->w, h = surface->h;
  SDL_Surface* pixels = nullptr;
  SDL_Texture* t = nullptr;
  bool opaque = false;
  if (software_) {
    t = SoftwareTexture(surface, &pixels);
    opaque = pixels && Opaque(pixels);
  } else {
    SDL_Surface* s = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                         ? surface
                         : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (s) {
      opaque = Opaque(s);
      t = SDL_CreateTextureFromSurface(renderer_, s);
      if (s != surface) SDL_FreeSurface(s);
    }
  }
  SDL_FreeSurface(surface);
  if (!t) {
    Log::Error(std::string("texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  auto texture = std::make_shared<SdlTexture>(t, pixels, w, h, opaque, ++serial_, alive_);
  if (copies_) copies_->Watch(*texture);
  return texture;
}

struct SdlRenderer::TextureInParts {
  SDL_Surface* source = nullptr;  // the decoded picture, until its last row is copied
  SDL_Texture* texture = nullptr;
  SDL_Surface* view = nullptr;  // over the texture's own memory
  int rows = 0;                 // copied so far
  bool opaque = true;
  std::weak_ptr<void> alive;  // the renderer's: its textures go with it
  ~TextureInParts() {
    if (source) SDL_FreeSurface(source);
    if (view) SDL_FreeSurface(view);
    if (texture && !alive.expired()) SDL_DestroyTexture(texture);
  }
};

std::unique_ptr<SdlRenderer::TextureInParts> SdlRenderer::BeginTexture(SDL_Surface* surface) {
  if (!software_ || !surface) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
  void* memory = nullptr;
  int pitch = 0;
  if (!t || SDL_LockTexture(t, nullptr, &memory, &pitch) != 0) {
    if (t) SDL_DestroyTexture(t);
    return nullptr;  // made in one piece, which says what failed
  }
  SDL_UnlockTexture(t);
  auto parts = std::make_unique<TextureInParts>();
  parts->alive = alive_;
  parts->texture = t;
  parts->view = SDL_CreateRGBSurfaceWithFormatFrom(memory, surface->w, surface->h, 32, pitch,
                                                   SDL_PIXELFORMAT_ARGB8888);
  if (!parts->view) return nullptr;
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  parts->source = surface;
  return parts;
}

std::shared_ptr<SdlTexture> SdlRenderer::ContinueTexture(TextureInParts& parts,
                                                         std::int64_t& pixels) {
  SDL_Surface* s = parts.source;
  if (!s) return nullptr;
  const int band = int(std::clamp<std::int64_t>(pixels / std::max(s->w, 1), 1, s->h - parts.rows));
  SDL_Rect from{0, parts.rows, s->w, band}, to = from;
  if (SDL_BlitSurface(s, &from, parts.view, &to) != 0) {
    Log::Error(std::string("texture: ") + SDL_GetError());
    SDL_FreeSurface(std::exchange(parts.source, nullptr));
    return nullptr;
  }
  parts.opaque = parts.opaque && OpaqueRows(parts.view, parts.rows, parts.rows + band);
  parts.rows += band;
  pixels -= std::int64_t(band) * s->w;
  if (parts.rows < s->h) return nullptr;
  const int w = s->w, h = s->h;
  SDL_FreeSurface(std::exchange(parts.source, nullptr));
  SDL_Texture* t = std::exchange(parts.texture, nullptr);
  SDL_SetTextureBlendMode(t, parts.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  auto texture = std::make_shared<SdlTexture>(t, std::exchange(parts.view, nullptr), w, h,
                                              parts.opaque, ++serial_, alive_);
  if (copies_) copies_->Watch(*texture);
  return texture;
}

SDL_Texture* SdlRenderer::SoftwareTexture(SDL_Surface* s, SDL_Surface** pixels) {
  // The software renderer keeps a streaming texture as a surface in its own format, cleared, and
  // lends that surface's memory out on lock. The picture is converted straight into it, and the
  // tinted and scaled copies are made from it: its pixels are held once, and made once.
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
  if (!t) return nullptr;
  void* memory = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &memory, &pitch) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_UnlockTexture(t);
  SDL_Surface* view =
      SDL_CreateRGBSurfaceWithFormatFrom(memory, s->w, s->h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  if (!view || SDL_BlitSurface(s, nullptr, view, nullptr) != 0) {
    if (view) SDL_FreeSurface(view);
    SDL_DestroyTexture(t);
    return nullptr;
  }
  *pixels = view;
  return t;
}

TexturePtr SdlRenderer::CreateTexture(int w, int h, const std::vector<std::uint8_t>& rgba) {
  if (w <= 0 || h <= 0 || rgba.size() < std::size_t(w) * std::size_t(h) * 4) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), w, h,
                                                      32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error(std::string("texture: ") + SDL_GetError());
    return nullptr;
  }
  // The bytes stay the caller's: the texture is made from them, and freeing the surface over
  // them frees none of them.
  return MakeTexture(s);
}

namespace {
// What the worker leaves for the main thread: a surface, or why there is none.
struct SurfaceResult {
  SDL_Surface* surface = nullptr;
  std::string error;
};

// Safe on any thread: SDL2_image's decoders and SDL's error text are per thread; logs nothing.
SurfaceResult DecodeSurface(const std::string& bytes) {
  SurfaceResult r;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) {
    r.error = SDL_GetError();
    return r;
  }
  // A PNG or JPEG goes to its own decoder only; anything else to whatever SDL2_image knows.
  // (IMG_LoadTyped_RW would not do: it asks every format's detector first, and bytes that merely
  // contain "<svg" go to the SVG reader whatever the header says.)
  auto header = ImageHeader::Read(bytes);
  r.surface = !header                                ? IMG_Load_RW(rw, 0)
              : header->format == PictureFormat::Png ? IMG_LoadPNG_RW(rw)
                                                     : IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!r.surface) r.error = IMG_GetError();
  return r;
}

// A picture decoded on the worker: the bytes go there, the surface comes back and becomes a
// texture on the main thread, if the renderer is still there.
class PendingSdlPicture : public Renderer::PendingTexture {
 public:
  struct State {
    std::string bytes;
    SurfaceResult result;
    std::atomic<bool> done{false};
    ~State() {
      if (result.surface) SDL_FreeSurface(result.surface);
    }
  };
  PendingSdlPicture(std::shared_ptr<State> state, std::string label, SdlRenderer& renderer,
                    std::weak_ptr<void> alive)
      : state_(std::move(state)),
        label_(std::move(label)),
        renderer_(renderer),
        alive_(std::move(alive)) {}

  bool IsDone() const override { return state_->done.load(std::memory_order_acquire); }
  void Wait() override { state_->done.wait(false, std::memory_order_acquire); }
  bool Prepare(std::int64_t& budget) override {
    if (!IsDone() || alive_.expired() || made_) return true;
    if (!parts_) {
      SDL_Surface* surface = state_->result.surface;
      if (!surface) return true;  // Take says why
      parts_ = renderer_.BeginTexture(surface);
      if (!parts_) return true;  // made in one piece by Take
      state_->result.surface = nullptr;
    }
    made_ = renderer_.ContinueTexture(*parts_, budget);
    if (!made_ && parts_->source) return false;
    parts_.reset();
    failedInParts_ = !made_;
    return true;
  }
  TexturePtr Take() override {
    if (!IsDone()) return nullptr;
    if (alive_.expired()) return nullptr;
    if (parts_) {
      std::int64_t all = std::numeric_limits<std::int64_t>::max();
      while (!made_ && parts_->source) made_ = renderer_.ContinueTexture(*parts_, all);
      failedInParts_ = !made_;
      parts_.reset();
    }
    if (made_ || failedInParts_) {
      if (!made_) Log::Error("picture " + label_ + ": no texture");
      return std::exchange(made_, nullptr);
    }
    SDL_Surface* surface = std::exchange(state_->result.surface, nullptr);
    if (!surface) {
      if (!state_->result.error.empty())
        Log::Error("picture " + label_ + ": " + state_->result.error);
      state_->result.error.clear();
      return nullptr;
    }
    TexturePtr t = renderer_.MakeTexture(surface);
    if (!t) Log::Error("picture " + label_ + ": no texture");
    return t;
  }

 private:
  std::shared_ptr<State> state_;
  std::string label_;
  SdlRenderer& renderer_;  // used only while `alive_` holds
  std::weak_ptr<void> alive_;
  std::unique_ptr<SdlRenderer::TextureInParts> parts_;
  std::shared_ptr<SdlTexture> made_;
  bool failedInParts_ = false;
};
}  // namespace

TexturePtr SdlRenderer::DecodePicture(const std::string& bytes, const std::string& label) {
  SurfaceResult r = DecodeSurface(bytes);
  if (!r.surface) {
    Log::Error("picture " + label + ": " + r.error);
    return nullptr;
  }
  auto t = MakeTexture(r.surface);
  if (!t) Log::Error("picture " + label + ": no texture");
  return t;
}

std::shared_ptr<Renderer::PendingTexture> SdlRenderer::DecodePictureLater(
    std::string bytes, const std::string& label) {
  auto state = std::make_shared<PendingSdlPicture::State>();
  state->bytes = std::move(bytes);
  worker_->Post([state] {
    state->result = DecodeSurface(state->bytes);
    state->bytes = {};
    state->done.store(true, std::memory_order_release);
    state->done.notify_all();
  });
  return std::make_shared<PendingSdlPicture>(state, label, *this, alive_);
}

void SdlRenderer::WaitForDecodes() {
  worker_->WaitUntilIdle();
}

bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
  return SaveRendererPng(renderer_, pngPath);
}

bool SaveRendererPng(SDL_Renderer* renderer, const std::string& pngPath) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) {
    Log::Error("screenshot " + pngPath + ": " + SDL_GetError());
    return false;
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                 shot->pitch) == 0 &&
            IMG_SavePNG(shot, pngPath.c_str()) == 0;
  if (!ok) Log::Error("screenshot " + pngPath + ": " + SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace camins::sdl
