// A push button: its press handlers run when a finger is lifted over it while it is interactable.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace camins {

class Button : public Selectable {
 public:
  Event<> onClick;

  void Press() override {
    if (IsInteractable()) onClick.Invoke();
  }
};

}  // namespace camins
