/*
 * Builds ready-made widgets as object trees under a given parent, with sizes, colours and fonts
 * from Style. NewElement makes the object and its rectangle for all but the canvases, and the
 * larger widgets are put together from MakePanel and MakeText. The returned reference is to the
 * main component, so the caller can go on adjusting what was built.
 */
#include "engine/ui/WidgetFactory.h"

#include "engine/core/GameObject.h"
#include "engine/drawing/Graphics.h"
#include "engine/ui/RectMask.h"

namespace camins {

namespace {
// The element keeps RectTransform's default anchors and pivot, all at the middle, so it sits
// centred in its parent and the size delta is its real size until a caller changes the anchors.
RectTransform& NewElement(GameObject& parent, const std::string& name, Vector2 size) {
  GameObject& go = GameObject::Create(name, &parent);
  RectTransform& rt = RectTransform::Of(go);
  rt.SetSizeDelta(size);
  return rt;
}

void MakeRounded(Image& img) {
  // Without a drawing service the image keeps its default sprite and type, so widget trees can
  // still be built.
  if (!Graphics::HasCurrent()) return;
  img.sprite = Graphics::Current().RoundedSprite();
  img.type = ImageType::Sliced;
}
}  // namespace

Canvas& WidgetFactory::MakeCanvas(const std::string& name, int sortingOrder, GameObject* parent) {
  GameObject& go = GameObject::Create(name, parent);
  RectTransform::Of(go);
  Canvas& c = go.AddComponent<Canvas>();
  c.referenceResolution = Style::referenceResolution;
  c.sortingOrder = sortingOrder;
  // Comes after the reference resolution and sorting order are set, so that it works with these
  // values and not the defaults.
  c.SyncRoot();
  return c;
}

Canvas& WidgetFactory::MakeWorldCanvas(const std::string& name, GameObject* parent, Vector2 size,
                                       float worldUnitsPerUnit, Camera* camera) {
  GameObject& go = GameObject::Create(name, parent);
  RectTransform::Of(go).SetSizeDelta(size);
  // Layout units shrink to world units here: under an unscaled parent, a size of 200 at 0.01
  // becomes 2 world units wide.
  go.transform().SetLocalScale({worldUnitsPerUnit, worldUnitsPerUnit, worldUnitsPerUnit});
  Canvas& c = go.AddComponent<Canvas>();
  c.renderMode = CanvasRenderMode::WorldSpace;
  c.SetWorldCamera(camera);
  return c;
}

RectTransform& WidgetFactory::MakeRect(GameObject& parent, const std::string& name, Vector2 size) {
  return NewElement(parent, name, size);
}

Image& WidgetFactory::MakePanel(GameObject& parent, const std::string& name, Vector2 size,
                                Color color) {
  Image& img = NewElement(parent, name, size).gameObject().AddComponent<Image>();
  img.color = color;
  MakeRounded(img);
  return img;
}

Image& WidgetFactory::MakeImage(GameObject& parent, const std::string& name, const Sprite& sprite,
                                Vector2 size, bool preserveAspect) {
  Image& img = NewElement(parent, name, size).gameObject().AddComponent<Image>();
  img.sprite = sprite;
  img.preserveAspect = preserveAspect;
  return img;
}

Text& WidgetFactory::MakeText(GameObject& parent, const std::string& name, const std::string& text,
                              float fontSize, Color color, TextAnchor alignment) {
  RectTransform& rt = NewElement(parent, name, {0, 0});
  // The zero size delta is only a start; the text fills its parent, and a caller that wants
  // margins calls Stretch again, as MakeButton and MakeToggle do.
  rt.Stretch();
  Text& t = rt.gameObject().AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = alignment;
  return t;
}

Button& WidgetFactory::MakeButton(GameObject& parent, const std::string& name,
                                  const std::string& label, std::function<void()> onClick,
                                  Color color, Vector2 size) {
  Image& img = MakePanel(parent, name, size, color);
  // The button sits on the panel's own object, so a touch on the panel or on the label below it
  // finds the button by walking up the parents.
  Button& b = img.gameObject().AddComponent<Button>();
  b.SetTargetGraphic(&img);
  // A button without an action gets no listener, since calling an empty std::function throws.
  if (onClick) b.onClick.AddListener(std::move(onClick));
  Text& t = MakeText(img.gameObject(), "Text", label, Style::buttonTextSize, Style::onPrimary);
  t.bold = true;
  // Side margins keep the label off the rounded ends: a button 420 units wide leaves 420 - 2 * 24
  // = 372 for the text.
  t.rectTransform().Stretch(Style::spacing, 0, Style::spacing, 0);
  return b;
}

Toggle& WidgetFactory::MakeToggle(GameObject& parent, const std::string& name,
                                  const std::string& label, bool isOn) {
  RectTransform& root = NewElement(parent, name, {Style::buttonWidth, Style::buttonHeight});
  // The toggle goes on the root, above both the box and the label, so a touch that hits either one
  // leads up to it.
  Toggle& toggle = root.gameObject().AddComponent<Toggle>();
  const float box = Style::smallButtonSize;
  Image& background = MakePanel(root.gameObject(), "Background", {box, box}, Style::panelShade);
  // Anchor and pivot both lie on the left edge at mid height, so position 0, 0 puts the box flush
  // with the root's left side.
  background.rectTransform().SetAnchor({0, 0.5f}).SetPivot({0, 0.5f}).SetAnchoredPosition({0, 0});
  Image& check =
      MakePanel(background.gameObject(), "Checkmark", {box * 0.6f, box * 0.6f}, Style::primary);
  check.raycastTarget = false;
  Text& text = MakeText(root.gameObject(), "Label", label, Style::bodySize, Style::ink,
                        TextAnchor::MiddleLeft);
  // The label starts past the box and one gap, 96 + 24 = 120 units from the left.
  text.rectTransform().Stretch(box + Style::spacing, 0, 0, 0);
  toggle.SetTargetGraphic(&background);
  toggle.SetCheckGraphic(&check);
  // Sets the first state without raising a change event, and refreshes the check's tint even when
  // isOn is false.
  toggle.SetIsOnWithoutNotify(isOn);
  return toggle;
}

GridLayoutGroup& WidgetFactory::MakeGrid(GameObject& parent, const std::string& name, Vector2 size,
                                         Vector2 cellSize, int columns, Vector2 spacing) {
  GridLayoutGroup& g = NewElement(parent, name, size).gameObject().AddComponent<GridLayoutGroup>();
  g.cellSize = cellSize;
  g.spacing = spacing;
  // The constraint kind and its count belong together: this is what makes the number below a count
  // of columns.
  g.constraint = GridConstraint::FixedColumnCount;
  g.constraintCount = columns;
  g.childAlignment = TextAnchor::MiddleCenter;
  return g;
}

RowLayoutGroup& WidgetFactory::MakeRow(GameObject& parent, const std::string& name, Vector2 size,
                                       float spacing, bool vertical) {
  GameObject& go = NewElement(parent, name, size).gameObject();
  // The cast gives both branches one type; two sibling classes have no common type for the
  // conditional operator to choose.
  RowLayoutGroup& row = vertical
                            ? static_cast<RowLayoutGroup&>(go.AddComponent<VerticalLayoutGroup>())
                            : go.AddComponent<HorizontalLayoutGroup>();
  row.spacing = spacing;
  row.childAlignment = TextAnchor::MiddleCenter;
  return row;
}

// Nests three elements: the root takes touches and holds the ScrollRect, the viewport clips, and
// the content carries the row of items. Items belong under the content, which the returned
// ScrollRect refers to.
ScrollRect& WidgetFactory::MakeScrollList(GameObject& parent, const std::string& name, Vector2 size,
                                          float spacing) {
  RectTransform& root = NewElement(parent, name, size);
  // A clear graphic so that drags between the items reach the list.
  Image& catcher = root.gameObject().AddComponent<Image>();
  catcher.color = Color::Clear();
  ScrollRect& scroll = root.gameObject().AddComponent<ScrollRect>();
  RectTransform& viewport = NewElement(root.gameObject(), "Viewport", {0, 0});
  viewport.Stretch();
  viewport.gameObject().AddComponent<RectMask>();
  RectTransform& content = NewElement(viewport.gameObject(), "Content", {size.x, 0});
  // Anchored along the parent's left edge over its full height, so the 0 in the size delta means
  // as high as the viewport. With the pivot on the left, a wider content grows to the right and
  // its start stays put.
  content.SetAnchors({0, 0}, {0, 1}).SetPivot({0, 0.5f}).SetAnchoredPosition({0, 0});
  HorizontalLayoutGroup& row = content.gameObject().AddComponent<HorizontalLayoutGroup>();
  row.spacing = spacing;
  row.childAlignment = TextAnchor::MiddleLeft;
  scroll.SetViewport(&viewport);
  // The content begins exactly as wide as the viewport, which leaves nothing to scroll. The row
  // places items without resizing the content, so its width has to be set once they are added;
  // ContentLength gives the length they need.
  scroll.SetContent(&content);
  return scroll;
}

}  // namespace camins
