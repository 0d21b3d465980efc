// The distance from the overlay's left side is read through a temporary element anchored at the
// overlay's lower-left corner, so that the overlay's scale never enters the sums.
#include "map/BafaradaController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"

namespace camins {

float BafaradaController::GetSizeOutScreen(Vector3 position, float wUI, float padding) {
  RectTransform* root = canvas.Get();
  if (!root) return 0;
  GameObject& ref = GameObject::Create("bafaradaController_RefPoint", &root->gameObject());
  RectTransform& rt = RectTransform::Of(ref);
  rt.SetAnchor({0, 0});
  ref.transform().SetPosition(position);
  const float x = rt.anchoredPosition().x;
  const float width = root->rect().width;
  float shift = 0;
  if (x - wUI - padding < 0)
    shift = wUI + padding - x;
  else if (width < x + wUI + padding)
    shift = width - (x + wUI + padding);
  // Gone from the overlay at once; the object itself goes at the end of the frame.
  ref.SetActive(false);
  Destroy(ref);
  return shift;
}

void BafaradaController::UpdatePosition(Vector3 buttonCenter, RectTransform& targetCenter,
                                        RectTransform* buttonInScroll_) {
  if (buttonInScroll_) buttonInScroll = buttonInScroll_->WeakAs<RectTransform>();
  if (RectTransform* list = scroll.Get(); list && buttonInScroll) {
    float s1 =
        GetSizeOutScreen(buttonCenter, buttonInScroll->rect().width / 2, padding_buttonInScroll);
    Vector2 at = list->anchoredPosition();
    list->SetAnchoredPosition({at.x + s1, at.y});
  }
  targetCenter.Sync();
  const Vector3 target = targetCenter.transform().position();
  if (RectTransform* anchor = pivot.Get()) {
    anchor->transform().SetPosition(target);
    float half = bafarada ? bafarada->rect().width / 2 : 0;
    float s2 = GetSizeOutScreen(anchor->transform().position(), half, padding_Bafarada);
    Vector2 at = anchor->anchoredPosition();
    anchor->SetAnchoredPosition({at.x + s2, at.y});
  }
  if (RectTransform* tip = arrow.Get()) {
    float y = tip->anchoredPosition().y;
    tip->transform().SetPosition(target);
    Vector2 at = tip->anchoredPosition();
    tip->SetAnchoredPosition({at.x, y});
  }
}

}  // namespace camins
