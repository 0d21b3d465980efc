/*
 * Answers each query about a screen point from the current drawing service's list of hits, taking
 * the first as the topmost.
 */
#include "engine/ui/UiRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/drawing/Graphics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace camins {

std::vector<Graphic*> UiRaycaster::RaycastAll(Vector2 screen) {
  if (!Graphics::HasCurrent()) return {};
  return Graphics::Current().RaycastAll(screen);
}

Graphic* UiRaycaster::Raycast(Vector2 screen) {
  auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

bool UiRaycaster::IsPointerOverWidget(Vector2 screen) {
  return Raycast(screen) != nullptr;
}

Selectable* UiRaycaster::SelectableAt(Vector2 screen) {
  // Only the topmost graphic counts: a panel covering a button hides it, and the result is null
  // when neither the panel's object nor its parents hold a control.
  Graphic* g = Raycast(screen);
  return g ? g->gameObject().GetComponentInParent<Selectable>() : nullptr;
}

ScrollRect* UiRaycaster::ScrollRectAt(Vector2 screen) {
  Graphic* g = Raycast(screen);
  return g ? g->gameObject().GetComponentInParent<ScrollRect>() : nullptr;
}

}  // namespace camins
