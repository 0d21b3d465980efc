// A text label: UTF-8 text in a colour, font size (layout units), alignment and wrapping inside
// its rectangle. Its rendered size is the size the laid-out lines take, always up to date.
#pragma once

#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace camins {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Breaks lines at the rectangle's width; off, each paragraph stays on one line.
  bool wrap = true;
  bool bold = false;
  float lineSpacing = 1;

  // The lines as they are now drawn.
  const TextLayout& Layout();
  Vector2 renderedSize() { return Layout().size; }
  float renderedWidth() { return Layout().size.x; }
  float renderedHeight() { return Layout().size.y; }
  // Where the laid-out lines sit in the label's rectangle, in its own units: the part of the
  // rectangle that the text covers.
  Rect TextRect();
  // The width the text would take without wrapping.
  float preferredWidth();
  // Lays the label out at once, after a change of text or style in the same frame.
  void ForceMeshUpdate();

  void Paint(const PaintContext& ctx) override;

 private:
  struct Key {
    std::string text;
    int px = 0;
    bool bold = false;
    float wrapWidth = 0;
    float lineSpacing = 0;
    const void* fonts = nullptr;
    bool operator==(const Key&) const = default;
  };
  Key CurrentKey();

  Key key_;
  bool laidOut_ = false;
  TextLayout layout_;
};

// The font engine that text is measured with: the drawing service's, else fixed metrics.
FontEngine& ActiveFonts();

}  // namespace camins
