// Keeps a label's text inside its rectangle: the text wraps at the full size, shrinks down to a
// smallest size when it is too tall, and past that is cut with "…". Content texts can be any
// length.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/text/Text.h"

namespace camins {

class TextFit : public Component {
 public:
  float size = 36;     // the label's own size, used whenever the text fits
  float minSize = 20;  // never smaller than this; a text still too tall is cut

  // Sets the label's text, then fits it to the label's rectangle as it is now.
  void SetText(const std::string& text);
  // Fits again when the rectangle or the text changed since the last fit (layout groups size
  // their cells during the frame).
  void Update() override;

  // The text of `label` fitted at the label's object's TextFit, or set as it is without one.
  static void Set(Text* label, const std::string& text);

 private:
  void Fit();
  std::string full_;    // the text as given, before any cut
  std::string fitted_;  // what Fit() left in the label
  float fittedWidth_ = -1, fittedHeight_ = -1;
};

}  // namespace camins
