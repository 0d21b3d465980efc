// A scene's packaged pictures decoded while the frames go on (on the back end's worker thread),
// then made textures a few a frame, and held until the scene that asks for them is built: its
// build then finds every picture decoded. A picture that cannot be read or decoded is left to the
// build, which logs it and goes on without it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Pending.h"
#include "engine/drawing/Texture.h"

namespace camins {

class PicturePreload {
 public:
  // Texture pixels made per frame: the making of a picture's texture, and in a stepped run the
  // wait for its decode, are spread so that no frame carries a whole scene's.
  static constexpr std::int64_t kPixelsPerFrame = 1 << 18;

  // `paths` as Pictures::Load takes them. `waitForDecodes`: each frame waits for the pictures it
  // is to take, so that a stepped run (headless, fixed frame time) meets the same frames every
  // time; otherwise a frame takes only what the worker has finished.
  PicturePreload(const std::vector<std::string>& paths, bool waitForDecodes);

  // One frame's share; true once every picture is in (or failed).
  bool Advance();
  std::size_t count() const { return items_.size(); }

 private:
  struct Item {
    std::string file;  // as the shared pictures know it
    std::shared_ptr<Pending<TexturePtr>> decoding;
    TexturePtr texture;
  };

  std::vector<Item> items_;
  std::size_t next_ = 0;  // items before it are in
  bool wait_;
};

}  // namespace camins
