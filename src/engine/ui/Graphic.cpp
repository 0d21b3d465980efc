/*
 * Gives a graphic its rectangle, adding one if it has none, and tweens its colour through a weak
 * reference, so that a step after the graphic is gone writes nothing.
 */
#include "engine/ui/Graphic.h"

#include "engine/animation/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace camins {

RectTransform& Graphic::rectTransform() {
  return RectTransform::Of(gameObject());
}

void Graphic::Awake() {
  RectTransform::Of(gameObject());
}

TweenId TweenColor(Graphic& graphic, Color to, float duration, Ease ease) {
  auto ref = graphic.WeakAs<Graphic>();
  return TweenColor(
      graphic.gameObject().life(), [ref] { return ref ? ref->color : Color(); },
      [ref](Color c) {
        if (ref) ref->color = c;
      },
      to, duration, ease);
}

}  // namespace camins
