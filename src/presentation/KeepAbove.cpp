#include "presentation/KeepAbove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace camins {

float KeepAbove::Cut(float bottom, float top, float gap, float unitsPerPixel, float height,
                     float minHeight) {
  float cut = (bottom - top) * unitsPerPixel + gap;
  return std::clamp(cut, 0.f, std::max(0.f, height - minHeight));
}

void KeepAbove::Update() {
  RectTransform* other = below.Get();
  if (!other || !other->gameObject().activeInHierarchy()) return;
  RectTransform& own = RectTransform::Of(gameObject());
  if (!homeKnown_) {
    homeKnown_ = true;
    homeSize_ = own.sizeDelta();
    homePosition_ = own.anchoredPosition();
  }
  const Rect mine = own.ScreenRect();
  const float height = own.rect().height;
  if (mine.height <= 0 || height <= 0) return;
  const float unitsPerPixel = height / mine.height;
  // Measured from where the bottom would be without any cut.
  const float cutNow = homeSize_.y - own.sizeDelta().y;
  const float homeBottom = mine.yMax() + cutNow / unitsPerPixel;
  // What is drawn there counts (a picture kept undistorted covers only part of its rectangle),
  // as it stands on the rectangle's bottom, wherever it bobs: the gap leaves room for that.
  Rect theirs = other->ScreenRect();
  if (Image* drawn = other->gameObject().GetComponentInChildren<Image>())
    theirs.y = theirs.yMax() - drawn->rectTransform().ScreenRect(drawn->DrawRect()).height;
  const float full = height + cutNow;
  const float cut = Cut(homeBottom, theirs.y, gap, unitsPerPixel, full, full * 0.4f);
  // Set only on a change: a still screen stays still.
  if (std::fabs(cut - cutNow) < 0.5f) return;
  own.SetSizeDelta({homeSize_.x, homeSize_.y - cut});
  own.SetAnchoredPosition({homePosition_.x, homePosition_.y + cut * own.pivot().y});
}

}  // namespace camins
