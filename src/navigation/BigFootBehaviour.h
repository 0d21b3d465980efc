// A big-foot figure that rises into view while the traveller is inside its trigger volume and
// sinks away when it leaves. Reacts to objects tagged "Player" only.
#pragma once

#include <string>

#include "engine/animation/TweenManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "engine/physics/TriggerReceiver.h"

namespace camins {

class BigFootBehaviour : public Component, public TriggerReceiver {
 public:
  // Set by the scene: the figure, moved within its parent.
  WeakRef<GameObject> bigfootSprite;
  float duration = 1;  // seconds of a rise or a sink

  void Start() override { Hide(); }

  // Each replaces a rise or sink under way, so the figure heads for the newest place only.
  void Show();
  void Hide();

  void OnTriggerEnter(const std::string& otherTag) override;
  void OnTriggerExit(const std::string& otherTag) override;

 private:
  void SlideTo(float y);
  TweenId slide_;
};

}  // namespace camins
