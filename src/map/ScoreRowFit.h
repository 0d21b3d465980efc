// Keeps a score board row as wide as its dots need: the dot containers are 150 layout units wide,
// or 700 in a module of one subject, and the row's background follows them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"

namespace camins {

class ScoreRowFit : public Component {
 public:
  WeakRef<GameObject> dots;  // set by the scene: the row's dot container
  float extra = 0;           // the row's width besides the dots (label, star, margins)

  void Update() override;
};

}  // namespace camins
