// A picture held by the drawing back end. Game code shares textures through TexturePtr and reads
// only their size; the back end owns what is behind them.
#pragma once

#include <memory>

namespace camins {

class Texture {
 public:
  Texture(int width, int height) : width_(width), height_(height) {}
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_;
  int height_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace camins
