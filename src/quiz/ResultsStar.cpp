/*
 * Switches a results star between its empty and full looks by toggling its objects; one left null
 * is skipped.
 */
#include "quiz/ResultsStar.h"

#include "engine/core/GameObject.h"

namespace camins {

namespace {
void Show(GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

void ResultsStar::SetEmpty() {
  Show(background, true);
  Show(fill, false);
  Show(glow, false);
}

void ResultsStar::SetFilledPerfect() {
  Show(background, false);
  Show(fill, true);
  Show(glow, true);
}

}  // namespace camins
