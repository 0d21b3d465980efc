// What the quiz point markers ask of the map scene's controller: the module whose map this is.
// The map controller implements it; the markers find it by type.
#pragma once

#include <cstdint>

namespace camins {

class MapModule {
 public:
  virtual ~MapModule() = default;
  // The index in the game master's catalogue of the module this map belongs to.
  virtual std::int32_t MapModuloIndex() const = 0;
};

}  // namespace camins
