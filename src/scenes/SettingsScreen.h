// The settings screen as the scenes show it: a shade over the screen and a card with the three
// switches, the tutorial reset and a close button. The main menu and the map both build it.
#pragma once

#include <functional>

#include "state/SettingsPanel.h"

namespace camins {

class GameObject;

// Under `parent` (an overlay element), hidden until shown; `close` runs on the close button.
SettingsPanel& BuildSettingsScreen(GameObject& parent, std::function<void()> close);

}  // namespace camins
