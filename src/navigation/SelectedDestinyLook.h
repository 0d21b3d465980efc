// The look of the destination marker: a glowing dashed ring on the ground around the target quiz
// point, an arrow bobbing over it and sparkles rising. It answers the marker's triggers "Restart"
// (pop in) and "Exit" (shrink away).
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "engine/drawing/SpriteRenderer.h"
#include "navigation/MapPictures.h"
#include "navigation/SelectedDestiny.h"

namespace camins {

class SelectedDestinyLook : public Component {
 public:
  float appearTime = 0.25f;  // seconds to pop in or shrink away
  WeakRef<GameObject> look;  // the ring and the arrow; hidden while gone
  WeakRef<SpriteRenderer> ring;
  WeakRef<SpriteRenderer> arrow;

  // Gives `object` a whole destination marker: the animation controller, the look, the sparkles
  // and the SelectedDestiny that drives them.
  static SelectedDestiny& Build(GameObject& object, const MapPictures& pictures);

  void Update() override;
  // Popping in or shrinking away, or told to; the pulse of a mark at rest is left to sleep.
  bool Animating() const override;

  // 0 gone … 1 fully shown.
  float shown() const { return shown_; }

 private:
  void Apply();
  bool showing_ = false;
  float shown_ = 0;
  float clock_ = 0;
};

}  // namespace camins
