// A map layout file that cannot be used; the message names the file and the member at fault.
#pragma once

#include "engine/base/GameError.h"

namespace camins {

class MapLayoutError : public GameError {
 public:
  using GameError::GameError;
};

}  // namespace camins
