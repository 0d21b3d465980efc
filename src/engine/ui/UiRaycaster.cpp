#include "platform/UiRaycaster.h"

#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Graphics.h"
#include "platform/ScrollRect.h"
#include "platform/Selectable.h"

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
  Graphic* g = Raycast(screen);
  return g ? g->gameObject().GetComponentInParent<Selectable>() : nullptr;
}

ScrollRect* UiRaycaster::ScrollRectAt(Vector2 screen) {
  Graphic* g = Raycast(screen);
  return g ? g->gameObject().GetComponentInParent<ScrollRect>() : nullptr;
}

}  // namespace camins
