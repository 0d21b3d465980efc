// Builders of the common widgets in the shared style, for scene builders: an overlay, panels,
// images, labels, buttons, switches, grids, rows and a horizontal scroll list. Each returns its
// main component; its rectangle is `RectTransform::Of(x.gameObject())` (or `x.rectTransform()`).
#pragma once

#include <functional>
#include <string>

#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RowLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Style.h"
#include "engine/ui/Toggle.h"

namespace camins {

class GameObject;

class WidgetFactory {
 public:
  // A screen overlay with the reference size 1920 × 1080, scaled to the window.
  static Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0,
                            GameObject* parent = nullptr);
  // An overlay in the world, `size` layout units of `worldUnitsPerUnit` world units each; it is
  // seen through `camera` (the main camera when none).
  static Canvas& MakeWorldCanvas(const std::string& name, GameObject* parent, Vector2 size,
                                 float worldUnitsPerUnit = 0.01f, Camera* camera = nullptr);

  // An element without a look: a container or a placement point.
  static RectTransform& MakeRect(GameObject& parent, const std::string& name,
                                 Vector2 size = {100, 100});
  // A rounded panel of the style (sliced, so that its corners keep their size).
  static Image& MakePanel(GameObject& parent, const std::string& name, Vector2 size,
                          Color color = Style::panel);
  static Image& MakeImage(GameObject& parent, const std::string& name, const Sprite& sprite,
                          Vector2 size, bool preserveAspect = false);
  // A label stretched over its parent.
  static Text& MakeText(GameObject& parent, const std::string& name, const std::string& text,
                        float fontSize = Style::bodySize, Color color = Style::ink,
                        TextAnchor alignment = TextAnchor::MiddleCenter);
  // A rounded button with a bold label (its child "Text"); its image is the tinted graphic.
  static Button& MakeButton(GameObject& parent, const std::string& name, const std::string& label,
                            std::function<void()> onClick = {}, Color color = Style::primary,
                            Vector2 size = {Style::buttonWidth, Style::buttonHeight});
  // A box that shows a check while on, with a label to its right.
  static Toggle& MakeToggle(GameObject& parent, const std::string& name, const std::string& label,
                            bool isOn = false);
  static GridLayoutGroup& MakeGrid(GameObject& parent, const std::string& name, Vector2 size,
                                   Vector2 cellSize, int columns,
                                   Vector2 spacing = {Style::spacing, Style::spacing});
  static RowLayoutGroup& MakeRow(GameObject& parent, const std::string& name, Vector2 size,
                                 float spacing = Style::spacing, bool vertical = false);
  // A horizontal list: the list's element takes the drags, its "Viewport" child clips, and the
  // "Viewport/Content" row (left-anchored, as wide as the caller makes it) holds the items.
  static ScrollRect& MakeScrollList(GameObject& parent, const std::string& name, Vector2 size,
                                    float spacing = Style::spacing);
};

}  // namespace camins
