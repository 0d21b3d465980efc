// Keeps a speech bubble of a screen overlay inside the screen: scrolls a horizontal list until an
// element is fully shown, puts the bubble's anchor on a target, pushes the bubble back inside and
// keeps its arrow over the target.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace camins {

class BafaradaController : public Component {
 public:
  // Set by the scene: rectangle elements of one screen overlay.
  WeakRef<RectTransform> canvas;  // the overlay's root: the width to fit into
  WeakRef<RectTransform> scroll;  // the content of a horizontal list
  WeakRef<RectTransform> buttonInScroll;
  WeakRef<RectTransform> pivot;  // the bubble's anchor point
  WeakRef<RectTransform> bafarada;
  WeakRef<RectTransform> arrow;
  float padding_buttonInScroll = 90;  // layout units kept from the screen's sides
  float padding_Bafarada = 90;

  // `buttonCenter` is a world position; without `buttonInScroll_` the last element is used.
  void UpdatePosition(Vector3 buttonCenter, RectTransform& targetCenter,
                      RectTransform* buttonInScroll_);
  // The horizontal shift that brings an element, `wUI` half its width, centred at the world
  // `position`, inside the overlay with `padding` to spare: positive to the right.
  float GetSizeOutScreen(Vector3 position, float wUI, float padding);
};

}  // namespace camins
