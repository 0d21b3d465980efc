// Runs every frame, as the dot containers are sized once the module's content has arrived.
#include "map/ScoreRowFit.h"

#include "engine/ui/RectTransform.h"

namespace camins {

void ScoreRowFit::Update() {
  GameObject* d = dots.Get();
  if (!d) return;
  RectTransform& row = RectTransform::Of(gameObject());
  float width = RectTransform::Of(*d).rect().width + extra;
  if (row.rect().width != width) row.SetSizeWithCurrentAnchors(RectAxis::Horizontal, width);
}

}  // namespace camins
