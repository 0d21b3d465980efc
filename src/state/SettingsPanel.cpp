// The switches are set before their handlers are attached, so showing the screen changes nothing.
#include "state/SettingsPanel.h"

#include "engine/base/Log.h"
#include "state/GameMaster.h"
#include "state/Settings.h"

namespace camins {

void SettingsPanel::Start() {
  GameMaster* gm = GameMaster::instance();
  if (gm) master = gm->WeakAs<GameMaster>();
  if (!gm || !gm->settings) {
    Log::Error("SettingsPanel: there are no settings to show");
    return;
  }
  Settings* settings = gm->settings;
  if (Toggle* t = timeLimit.Get()) t->SetIsOnWithoutNotify(settings->timeLimit);
  if (Toggle* t = soundOn.Get()) t->SetIsOnWithoutNotify(settings->soundON);
  if (Toggle* t = repeatSound.Get()) t->SetIsOnWithoutNotify(settings->repeatSound);

  // The settings live on the game master's object; a handle keeps a handler from outliving them.
  WeakRef<Settings> s = settings->WeakAs<Settings>();
  if (Toggle* t = timeLimit.Get())
    t->onValueChanged.AddListener([s](bool on) {
      if (s) s->timeLimit = on;
    });
  if (Toggle* t = soundOn.Get())
    t->onValueChanged.AddListener([s](bool on) {
      if (s) s->soundON = on;
    });
  if (Toggle* t = repeatSound.Get())
    t->onValueChanged.AddListener([s](bool on) {
      if (s) s->repeatSound = on;
    });
  if (Button* b = resetTutorial.Get())
    b->onClick.AddListener([s] {
      if (s) s->ResetTutorials();
    });
}

}  // namespace camins
