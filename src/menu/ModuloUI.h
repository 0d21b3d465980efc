// One module's card in the main menu: its title and cover (both open the module), the mark shown
// while the module has progress, the play control and the reset control of delete mode.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "state/ModuloData.h"

namespace camins {

class ModuloUI : public Component {
 public:
  // ---- Set by the card template, in this order.
  std::int32_t indexModule = 0;
  WeakRef<RectTransform> center;  // shown only while the module has progress
  WeakRef<RectTransform> rect;    // the card itself
  WeakRef<Text> text;             // the title; a button on its object opens the module
  WeakRef<Image> coverPage;       // the cover; a button on its object opens the module
  WeakRef<Button> playButton;     // not pressable in delete mode
  WeakRef<Button> resetButton;    // shown in delete mode, pressable only with progress
  WeakRef<RectTransform> resetButtonRect;
  bool haveProgress = false;

  // ---- Called by the main menu.
  void Init(const ModuloData& data, bool haveProgress_, std::int32_t modulo,
            std::function<void()> callback_LoadModulo,
            std::function<void()> callback_ResetProgress);

  bool Progress() const { return haveProgress; }
  // Stores the flag; the reset control is pressable and the mark shown exactly while it is true.
  void Progress(bool value);
};

}  // namespace camins
