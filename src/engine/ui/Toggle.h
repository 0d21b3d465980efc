// An on/off switch: a press turns it over; its change handlers get the new value. The check
// graphic is shown only while it is on.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace camins {

class Toggle : public Selectable {
 public:
  WeakRef<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void SetCheckGraphic(Graphic* g);

  void Press() override {
    if (IsInteractable()) SetIsOn(!isOn_);
  }

 private:
  void ShowCheck();
  bool isOn_ = false;
};

}  // namespace camins
