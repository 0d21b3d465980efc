/*
 * Turns picture files and downloaded bytes into textures, with null as the answer when there is
 * none. Both routes end in Decode, which needs a current Graphics. Files are read whole and
 * decoded directly, while downloads must first show a known header within the size limit and are
 * measured again after decoding.
 */
#include "platform/Pictures.h"

#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/ImageHeader.h"
#include "platform/Log.h"

namespace camins {

namespace {
TexturePtr Decode(const std::string& bytes, const std::string& label) {
  if (!Graphics::HasCurrent()) {
    Log::Error("picture " + label + ": nothing draws pictures here");
    return nullptr;
  }
  return Graphics::Current().renderer().DecodePicture(bytes, label);
}
}  // namespace

TexturePtr Pictures::LoadTexture(const std::string& path) {
  // A path that exists as given wins; otherwise it is taken as relative to the packaged assets.
  std::string file = Files::Exists(path) ? path : Resources::AssetPath(path);
  auto bytes = Files::ReadAll(file);
  if (!bytes) {
    Log::Error("picture " + path + ": cannot be read");
    return nullptr;
  }
  return Decode(*bytes, path);
}

// A failed load gives a default Sprite, so callers get no exception and no null pointer.
Sprite Pictures::Load(const std::string& path, Vector2 pivot, float pixelsPerUnit) {
  TexturePtr t = LoadTexture(path);
  return t ? Sprite::Whole(std::move(t), pivot, pixelsPerUnit) : Sprite();
}

TexturePtr Pictures::FromDownload(const std::string& bytes, const std::string& source) {
  auto header = ImageHeader::Read(bytes);
  if (!header) {
    Log::Error("picture " + source + ": not a PNG or JPEG picture");
    return nullptr;
  }
  // Checked before decoding, so that a small download announcing huge dimensions never costs the
  // memory for its pixels. A side of exactly the limit passes.
  if (header->width > kMaxDownloadSide || header->height > kMaxDownloadSide) {
    Log::Error("picture " + source + ": " + std::to_string(header->width) + "x" +
               std::to_string(header->height) + " is larger than 4096x4096; refused");
    return nullptr;
  }
  TexturePtr t = Decode(bytes, source);
  // The decoder read the same header; a different size means the header lied.
  if (t && (t->width() > kMaxDownloadSide || t->height() > kMaxDownloadSide)) {
    Log::Error("picture " + source + ": decoded larger than its header said; refused");
    return nullptr;
  }
  return t;
}

}  // namespace camins
