// The physics step of every frame: finds which volumes overlap a trigger and tells the trigger
// receivers of both objects about each enter, stay and exit; also ray tests against all volumes.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/core/FrameService.h"
#include "engine/core/WeakRef.h"
#include "engine/physics/Collider.h"

namespace camins {

class Physics : public FrameService {
 public:
  void BeforeUpdate(Engine&) override { Step(); }
  // One physics step over the shown, enabled volumes of every loaded scene.
  void Step();

  // The nearest volume that the ray enters within maxDistance.
  static bool Raycast(const Ray& ray, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      bool hitTriggers = true);

 private:
  struct Side {
    WeakRef<Collider> collider;
    const Collider* id;  // only compared, never followed
    std::string tag;
  };
  struct Contact {
    Side a, b;
  };

  std::vector<Contact> contacts_;
};

}  // namespace camins
