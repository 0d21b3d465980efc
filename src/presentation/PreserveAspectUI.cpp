/*
 * Sizes the image to the canvas rectangle and lets its aspect setting do the fitting; without an
 * Image, SetImage does nothing.
 */
#include "presentation/PreserveAspectUI.h"

#include "engine/core/GameObject.h"

namespace camins {

void PreserveAspectUI::Awake() {
  img = gameObject().GetComponent<Image>();
  if (img) img->preserveAspect = true;
}

void PreserveAspectUI::SetImage(const Sprite& newSprite) {
  if (!img) return;
  img->sprite = newSprite;
  img->preserveAspect = true;
  if (canvas) img->rectTransform().SetSizeDelta(canvas->sizeDelta());
}

}  // namespace camins
