/*
 * Turns picture files and downloaded bytes into textures, with null as the answer to a failure.
 * Packaged files go through the shared pictures of Graphics, keyed by resolved path, and straight
 * on to the decoder. Downloads are not shared: Acceptable judges the raw bytes before the decoder
 * sees them, and Sized judges the texture that comes out, both in the immediate and in the
 * deferred form.
 */
#include "engine/drawing/Pictures.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/PicturePreload.h"
#include "engine/files/Files.h"
#include "engine/formats/ImageHeader.h"

namespace camins {

namespace {
// Reads four bytes, highest first: 00 00 01 02 gives 258. The step through unsigned char keeps
// bytes from 0x80 up from turning negative; the caller must make sure that at + 3 is inside.
std::uint32_t Be32(const std::string& b, std::size_t at) {
  auto u = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i]));
  };
  return u(at) << 24 | u(at + 1) << 16 | u(at + 2) << 8 | u(at + 3);
}

// Every chunk of a PNG lies inside the bytes, up to its end chunk. The PNG decoder loops for ever
// on a chunk that runs past the end of an in-memory picture, so a cut-off download is refused.
bool PngChunksInside(const std::string& bytes) {
  // Chunks start after the 8-byte signature; each has 12 bytes besides its data, for length, type
  // and checksum.
  std::size_t at = 8;
  while (at + 12 <= bytes.size()) {
    std::uint32_t length = Be32(bytes, at);
    // The loop condition keeps this subtraction from wrapping below zero. In 33 bytes, a chunk at
    // 8 may hold 33 - 8 - 12 = 13 bytes of data.
    if (length > bytes.size() - at - 12) return false;
    if (bytes.compare(at + 4, 4, "IEND") == 0) return true;
    at += 12 + std::size_t(length);
  }
  return false;
}

TexturePtr Decode(const std::string& bytes, const std::string& label) {
  if (!Graphics::HasCurrent()) {
    Log::Error("picture " + label + ": nothing draws pictures here");
    return nullptr;
  }
  return Graphics::Current().renderer().DecodePicture(bytes, label);
}
}  // namespace

TexturePtr Pictures::LoadTexture(const std::string& path) {
  std::string file = Files::Exists(path) ? path : Resources::AssetPath(path);
  auto load = [&]() -> TexturePtr {
    auto bytes = Files::ReadAll(file);
    if (!bytes) {
      Log::Error("picture " + path + ": cannot be read");
      return nullptr;
    }
    return Decode(*bytes, path);
  };
  // Without Graphics the loader still runs, but can only log why there is no texture.
  return Graphics::HasCurrent() ? Graphics::Current().SharedPicture(file, load) : load();
}

std::function<bool()> Pictures::Preload(const std::vector<std::string>& paths) {
  if (!Graphics::HasCurrent() || paths.empty()) return {};
  auto preload = std::make_shared<PicturePreload>(paths, Graphics::Current().waitForWorker);
  // The function owns the preload, so dropping it lets go of the held textures.
  return [preload] { return preload->Advance(); };
}

Sprite Pictures::Load(const std::string& path, Vector2 pivot, float pixelsPerUnit) {
  TexturePtr t = LoadTexture(path);
  return t ? Sprite::Whole(std::move(t), pivot, pixelsPerUnit) : Sprite();
}

namespace {
// What may be decoded of a download; false, with a log line, for what is refused unread.
bool Acceptable(const std::string& bytes, const std::string& source) {
  // The header comes first, as the size and the format-specific checks depend on it.
  auto header = ImageHeader::Read(bytes);
  if (!header) {
    Log::Error("picture " + source + ": not a PNG or JPEG picture");
    return false;
  }
  if (header->width > Pictures::kMaxDownloadSide || header->height > Pictures::kMaxDownloadSide) {
    Log::Error("picture " + source + ": " + std::to_string(header->width) + "x" +
               std::to_string(header->height) + " is larger than 4096x4096; refused");
    return false;
  }
  if (header->format == PictureFormat::Png && !PngChunksInside(bytes)) {
    Log::Error("picture " + source + ": a PNG picture cut off or with chunks past its end");
    return false;
  }
  if (header->format == PictureFormat::Jpeg &&
      ImageHeader::CountJpegScans(bytes, Pictures::kMaxDownloadScans) >
          Pictures::kMaxDownloadScans) {
    Log::Error("picture " + source + ": a JPEG picture of more than " +
               std::to_string(Pictures::kMaxDownloadScans) + " scans; refused");
    return false;
  }
  return true;
}

// The decoder read the same header; a different size means the header lied.
TexturePtr Sized(TexturePtr t, const std::string& source) {
  if (t && (t->width() > Pictures::kMaxDownloadSide || t->height() > Pictures::kMaxDownloadSide)) {
    Log::Error("picture " + source + ": decoded larger than its header said; refused");
    return nullptr;
  }
  return t;
}

// Passes everything to the inner decode, but puts the result through Sized in Take, the one place
// where a texture comes out.
class PendingDownload : public Pending<TexturePtr> {
 public:
  PendingDownload(std::shared_ptr<Pending<TexturePtr>> decoding, std::string source)
      : decoding_(std::move(decoding)), source_(std::move(source)) {}
  bool IsDone() const override { return decoding_->IsDone(); }
  void Wait() override { decoding_->Wait(); }
  bool Prepare(std::int64_t& budget) override { return decoding_->Prepare(budget); }
  TexturePtr Take() override { return Sized(decoding_->Take(), source_); }

 private:
  std::shared_ptr<Pending<TexturePtr>> decoding_;
  std::string source_;
};
}  // namespace

TexturePtr Pictures::FromDownload(const std::string& bytes, const std::string& source) {
  if (!Acceptable(bytes, source)) return nullptr;
  return Sized(Decode(bytes, source), source);
}

std::shared_ptr<Pending<TexturePtr>> Pictures::FromDownloadLater(std::string bytes,
                                                                 const std::string& source) {
  // A refusal is a finished result holding null, so callers get a usable object on every path.
  if (!Acceptable(bytes, source)) return std::make_shared<Ready<TexturePtr>>(nullptr);
  if (!Graphics::HasCurrent()) {
    Log::Error("picture " + source + ": nothing draws pictures here");
    return std::make_shared<Ready<TexturePtr>>(nullptr);
  }
  return std::make_shared<PendingDownload>(
      Graphics::Current().renderer().DecodePictureLater(std::move(bytes), source), source);
}

}  // namespace camins
