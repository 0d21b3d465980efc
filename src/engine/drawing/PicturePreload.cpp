/*
 * Starts a decode for each distinct file that is not already shared, then turns the results into
 * textures over several Advance calls, strictly in list order. Each item keeps its texture, so the
 * picture stays held while this object lives.
 */
#include "engine/drawing/PicturePreload.h"

#include <set>

#include "engine/core/Resources.h"
#include "engine/drawing/Graphics.h"
#include "engine/files/Files.h"

namespace camins {

PicturePreload::PicturePreload(const std::vector<std::string>& paths, bool waitForDecodes)
    : wait_(waitForDecodes) {
  if (!Graphics::HasCurrent()) return;
  Graphics& graphics = Graphics::Current();
  std::set<std::string> seen;
  for (const std::string& path : paths) {
    Item item;
    item.file = Files::Exists(path) ? path : Resources::AssetPath(path);
    // Compared after resolving, so two paths that lead to one file make one item.
    if (!seen.insert(item.file).second) continue;
    // Already held by something shown: the build shares it.
    item.texture = graphics.SharedPicture(item.file, [] { return TexturePtr(); });
    if (!item.texture) {
      auto bytes = Files::ReadAll(item.file);
      if (!bytes) continue;  // the build says so when it asks for it
      item.decoding = graphics.renderer().DecodePictureLater(std::move(*bytes), path);
    }
    items_.push_back(std::move(item));
  }
}

bool PicturePreload::Advance() {
  if (!Graphics::HasCurrent()) return true;
  Graphics& graphics = Graphics::Current();
  std::int64_t budget = kPixelsPerFrame;
  for (; next_ < items_.size() && budget > 0; ++next_) {
    Item& item = items_[next_];
    if (!item.decoding) continue;
    if (!item.decoding->IsDone()) {
      // next_ stays here, so a slow decode also holds back the finished ones behind it.
      if (!wait_) return false;
      item.decoding->Wait();
    }
    const std::int64_t before = budget;
    if (!item.decoding->Prepare(budget)) return false;  // a large picture goes on next frame
    TexturePtr t = item.decoding->Take();               // a failure is logged there
    item.decoding.reset();
    if (!t) continue;
    // Charged whole unless Prepare already took its share; a 512 x 512 picture uses up exactly one
    // frame's budget.
    if (budget == before) budget -= std::int64_t(t->width()) * t->height();
    item.texture = graphics.SharedPicture(item.file, [&t] { return t; });
  }
  return next_ == items_.size();
}

}  // namespace camins
