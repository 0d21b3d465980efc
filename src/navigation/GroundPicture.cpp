/*
 * Brings in the ground picture in two stages: Begin reads the size from the file's header and
 * starts the decode, then Update polls it and gives the finished sprite to the renderers. Both
 * share decoding_, whose presence means the picture is still pending.
 */
#include "navigation/GroundPicture.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/PicturePreload.h"
#include "engine/files/Files.h"
#include "engine/formats/ImageHeader.h"

namespace camins {

bool GroundPicture::Begin(const std::string& path, int& width, int& height) {
  if (!Graphics::HasCurrent()) return false;
  // A path that exists as given wins; otherwise it is resolved among the assets.
  auto bytes = Files::ReadAll(Files::Exists(path) ? path : Resources::AssetPath(path));
  auto header = bytes ? ImageHeader::Read(*bytes) : std::nullopt;
  if (!header) {
    Log::Error("picture " + path + (bytes ? ": not a PNG or JPEG picture" : ": cannot be read"));
    return false;
  }
  width = header->width;
  height = header->height;
  decoding_ = Graphics::Current().renderer().DecodePictureLater(std::move(*bytes), path);
  return true;
}

void GroundPicture::Update() {
  if (!decoding_ || !decoding_->IsDone()) return;
  // Larger shares than a scene's pictures get: nothing else is made meanwhile, and the map's
  // opening view is on its way.
  std::int64_t budget = 4 * PicturePreload::kPixelsPerFrame;
  // False means the budget did not cover the rest, so the work goes on next frame.
  if (!decoding_->Prepare(budget)) return;
  TexturePtr t = decoding_->Take();  // a failure is logged there
  // Cleared before the outcome is examined, so ready() turns true after a failure too.
  decoding_.reset();
  if (!t) {
    for (const WeakRef<SpriteRenderer>& r : renderers)
      if (SpriteRenderer* s = r.Get()) s->gameObject().SetActive(false);
    if (GameObject* m = meadow.Get()) m->SetActive(true);
    return;
  }
  const Sprite sprite = Sprite::Whole(std::move(t), {0.5f, 0.5f}, pixelsPerUnit);
  for (const WeakRef<SpriteRenderer>& r : renderers)
    if (SpriteRenderer* s = r.Get()) s->sprite = sprite;
}

}  // namespace camins
