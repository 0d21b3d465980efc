// Marks an object that exists only while a scene is authored (a guide, a label for the map's
// author): in the running game it removes itself as soon as it is made.
#pragma once

#include "platform/Component.h"
#include "platform/Objects.h"

namespace camins {

class OnlyEditor : public Component {
 public:
  void Awake() override { Destroy(gameObject()); }
};

}  // namespace camins
