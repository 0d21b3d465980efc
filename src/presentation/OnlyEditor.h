// Marks an object that exists only while a scene is authored (a guide, a label for the map's
// author): in the running game it removes itself as soon as it is made.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Objects.h"

namespace camins {

class OnlyEditor : public Component {
 public:
  void Awake() override { Destroy(gameObject()); }
};

}  // namespace camins
