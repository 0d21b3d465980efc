/*
 * Turns uploaded bytes into a picture of bounded size, encoded afresh. Take checks size and header
 * first, then decodes, converts to 32-bit RGBA, shrinks, turns a JPEG upright and encodes through
 * a scratch file. Surfaces pass from step to step by ownership, and a null one stands for failure:
 * the helpers hand it on, so that one check after the last step is enough. `picture` is filled
 * only on success.
 */
#include "PictureIntake.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "ExifOrientation.h"
#include "ToolFiles.h"
#include "engine/formats/ImageHeader.h"

namespace camins::tool {

namespace {

namespace fs = std::filesystem;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Takes the source over and frees it, whatever the outcome. Both surfaces must be 32-bit, which
// SDL_SoftStretchLinear needs.
Surface Scaled(Surface source, int w, int h) {
  Surface out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!out || SDL_SoftStretchLinear(source.get(), nullptr, out.get(), nullptr) != 0) return nullptr;
  return out;
}

// Halves first while far too large, so that the last, bilinear step blurs rather than skips.
Surface FitInside(Surface s, int longest) {
  while (s && (s->w > 2 * longest || s->h > 2 * longest))
    s = Scaled(std::move(s), std::max(1, s->w / 2), std::max(1, s->h / 2));
  if (!s || (s->w <= longest && s->h <= longest)) return s;
  // The longer side sets the factor for both: at 1250 × 750 it is 1024 / 1250 = 0.8192.
  double f = static_cast<double>(longest) / std::max(s->w, s->h);
  return Scaled(std::move(s), std::max(1, static_cast<int>(s->w * f + 0.5)),
                std::max(1, static_cast<int>(s->h * f + 0.5)));
}

// The picture turned as EXIF orientation `o` says: 2-4 mirror and turn half way, 5-8 a quarter.
Surface Upright(Surface s, int o) {
  if (!s || o <= 1 || o > 8) return s;
  bool swap = o >= 5;
  int w = swap ? s->h : s->w, h = swap ? s->w : s->h;
  Surface out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  // On failure here the picture is passed on unturned rather than lost.
  if (!out || SDL_LockSurface(s.get()) != 0) return s;
  SDL_LockSurface(out.get());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sx = x, sy = y;  // the source pixel of (x, y)
      switch (o) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x;
          sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y;
          sy = x;
          break;
        // A quarter turn clockwise. A stored 4 × 3 picture gives w = 3 and h = 4, and the new top
        // left (0, 0) comes from (0, 2), the old bottom left.
        case 6:
          sx = y;
          sy = w - 1 - x;
          break;
        case 7:
          sx = h - 1 - y;
          sy = w - 1 - x;
          break;
        case 8:
          sx = h - 1 - y;
          sy = x;
          break;
      }
      // Rows are stepped by pitch, as they may be padded; the 4 bytes per pixel rely on both
      // surfaces being RGBA32.
      std::memcpy(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch + x * 4,
                  static_cast<const std::uint8_t*>(s->pixels) + sy * s->pitch + sx * 4, 4);
    }
  }
  SDL_UnlockSurface(out.get());
  SDL_UnlockSurface(s.get());
  return out;
}

}  // namespace

bool PictureIntake::Take(const std::string& upload, IntakePicture& picture, std::string& error) {
  if (upload.size() > kMaxUploadBytes) {
    error = "La imatge és massa gran (com a màxim 16 MB).";
    return false;
  }
  std::optional<ImageHeader> header = ImageHeader::Read(upload);
  if (!header) {
    error = "Aquest fitxer no és una imatge PNG ni JPEG.";
    return false;
  }
  // Both limits count: 8192 × 8192 passes the side check, but its 67,108,864 pixels are over
  // kMaxPixels.
  if (header->width <= 0 || header->height <= 0 || header->width > kMaxSide ||
      header->height > kMaxSide ||
      static_cast<long long>(header->width) * header->height > kMaxPixels) {
    error = "La imatge diu que fa " + std::to_string(header->width) + " × " +
            std::to_string(header->height) + " píxels: és massa gran (com a màxim 8192 de costat).";
    return false;
  }
  bool png = header->format == PictureFormat::Png;
  SDL_RWops* rw = SDL_RWFromConstMem(upload.data(), static_cast<int>(upload.size()));
  Surface decoded(rw ? (png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw)) : nullptr);
  // These loaders do not close the stream themselves.
  if (rw) SDL_RWclose(rw);
  if (!decoded) {
    error = "La imatge està malmesa i no es pot llegir.";
    return false;
  }
  Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  decoded.reset();
  Surface fitted = FitInside(std::move(rgba), kLongestSide);
  // The tag is read from the upload, as the decoded surface does not carry it. Turning after
  // shrinking moves fewer pixels, and a quarter turn leaves the longest side as it is.
  if (!png) fitted = Upright(std::move(fitted), ExifOrientation::Read(upload));
  if (!fitted) {
    error = "No s'ha pogut reduir la imatge.";
    return false;
  }
  // SDL_image writes to a path: a private scratch file, read back and removed.
  std::string scratch = (fs::temp_directory_path() / "camins-picture-XXXXXX").string();
  // mkstemp fills in the X's in place and creates the file; only the name is needed, so the
  // descriptor is closed at once.
  int fd = mkstemp(scratch.data());
  if (fd < 0) {
    error = "No s'ha pogut desar la imatge.";
    return false;
  }
  close(fd);
  int saved = png ? IMG_SavePNG(fitted.get(), scratch.c_str())
                  : IMG_SaveJPG(fitted.get(), scratch.c_str(), 85);
  std::optional<std::string> bytes = saved == 0 ? ReadWholeFile(scratch) : std::nullopt;
  std::error_code ec;
  fs::remove(scratch, ec);
  if (!bytes || !ImageHeader::Read(*bytes)) {
    error = "No s'ha pogut desar la imatge.";
    return false;
  }
  picture = {std::move(*bytes), png ? ".png" : ".jpg", fitted->w, fitted->h};
  return true;
}

}  // namespace camins::tool
