// The map's loading panel kept on the screen while the map goes before the next scene is built,
// so that the next scene's pictures are made in the memory the map gave back rather than beside
// it; it goes once that scene is in.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

namespace camins {

class LoadingCover : public Component {
 public:
  std::shared_ptr<AsyncOperation> load;

  void Update() override;
  bool Animating() const override { return true; }
};

}  // namespace camins
