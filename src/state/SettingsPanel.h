// The settings screen: three switches (time limit, feedback sounds, the sound's replay control)
// and the button that resets the tutorials. It writes the settings and saves nothing itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace camins {

class GameMaster;

class SettingsPanel : public Component {
 public:
  WeakRef<GameMaster> master;
  // Set by the scene.
  WeakRef<Toggle> timeLimit;
  WeakRef<Toggle> soundOn;
  WeakRef<Toggle> repeatSound;
  WeakRef<Button> resetTutorial;

  // The first time the screen is shown: the switches take the settings, then write them.
  void Start() override;
};

}  // namespace camins
