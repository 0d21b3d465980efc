// The help bubble: opened at a point with a text, its body sized from the text's rendered size.
// The text is drawn at half its layout size, which the sizing takes into account.
#include "menu/HelpPanel.h"

#include "engine/core/GameObject.h"

namespace camins {

void HelpPanel::Open(Vector3 pivotPosition, const std::string& text_,
                     std::function<void()> callback) {
  gameObject().SetActive(true);
  if (RectTransform* p = pivot.Get()) p->transform().SetPosition(pivotPosition);
  if (Button* b = buttonReturn.Get()) b->onClick.AddListener(std::move(callback));
  Text* label = text.Get();
  RectTransform* body = bafarada.Get();
  if (!label || !body) return;
  label->text = text_;
  label->ForceMeshUpdate();
  // The label is drawn at half its layout size, so the bubble takes half of its rendered size.
  Vector2 rendered = label->renderedSize();
  body->SetSizeWithCurrentAnchors(RectAxis::Horizontal, rendered.x * 0.5f + margin.x);
  body->SetSizeWithCurrentAnchors(RectAxis::Vertical, rendered.y * 0.5f + margin.y);
}

}  // namespace camins
