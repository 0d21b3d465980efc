/*
 * Shrinks a label's font until the text fits its rectangle, and at the smallest size cuts the text
 * and adds an ellipsis. full_ keeps the uncut text and fitted_ what was last shown; by comparing
 * them with the label, Update notices text set from outside or a resized rectangle and otherwise
 * does no work.
 */
#include "presentation/TextFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace camins {

namespace {
constexpr float kStep = 0.9f;
const char kEllipsis[] = "…";

bool Fits(Text& label, const Rect& r) {
  Vector2 s = label.renderedSize();
  return s.x <= r.width + 0.5f && s.y <= r.height + 0.5f;
}

// The largest prefix length of `text` not inside a UTF-8 sequence and not past `n`.
std::size_t CharBoundary(const std::string& text, std::size_t n) {
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}
}  // namespace

void TextFit::Set(Text* label, const std::string& text) {
  if (!label) return;
  if (TextFit* fit = label->gameObject().GetComponent<TextFit>())
    fit->SetText(text);
  else
    label->text = text;
}

void TextFit::SetText(const std::string& text) {
  full_ = text;
  Fit();
}

void TextFit::Update() {
  Text* label = gameObject().GetComponent<Text>();
  if (!label) return;
  Rect r = label->rectTransform().rect();
  if (label->text != fitted_)
    full_ = label->text;
  else if (r.width == fittedWidth_ && r.height == fittedHeight_)
    return;
  Fit();
}

void TextFit::Fit() {
  Text* label = gameObject().GetComponent<Text>();
  if (!label) return;
  const Rect r = label->rectTransform().rect();
  fittedWidth_ = r.width;
  fittedHeight_ = r.height;
  label->text = full_;
  label->fontSize = size;
  // From 40 the sizes run 36, 32.4, 29.16 and so on, with minSize as the floor.
  while (!Fits(*label, r) && label->fontSize > minSize)
    label->fontSize = std::max(minSize, label->fontSize * kStep);
  if (!Fits(*label, r)) {
    // The longest beginning that fits with the ellipsis after it.
    std::size_t lo = 0, hi = full_.size();
    // Binary search over byte lengths. Rounding mid up lets a range of one still advance: lo 3 and
    // hi 4 try 4. If stepping back to a character boundary lands on lo, nothing longer is left to
    // try.
    while (lo < hi) {
      std::size_t mid = CharBoundary(full_, (lo + hi + 1) / 2);
      if (mid <= lo) break;
      label->text = full_.substr(0, mid) + kEllipsis;
      if (Fits(*label, r))
        lo = mid;
      else
        hi = CharBoundary(full_, mid - 1);
    }
    label->text = full_.substr(0, lo) + kEllipsis;
  }
  // Remembers the shown text, cut or not; otherwise Update would mistake the shortened version for
  // new full text.
  fitted_ = label->text;
}

}  // namespace camins
