// "Qui ets?": a title, a grid of large avatar buttons with the names under them, and a status
// line; and on the start panel, "Canvia d'alumne" and the greeting of the pupil playing.
#include "scenes/PupilChooserPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Style.h"
#include "engine/ui/WidgetFactory.h"
#include "menu/ClassJoinPanel.h"
#include "menu/PupilChooser.h"

namespace camins {

namespace {

// Builds two full-canvas panels under the main menu's canvas: the pupil chooser with its scrolling
// avatar grid, and the class panel with its code keys. Each builder lays out the widgets, then
// hands them to a behaviour component, PupilChooser or ClassJoinPanel, whose methods the buttons
// call. The code adds no avatars itself: it gives the chooser an empty list and a function that
// dresses one item. The controls outside the two panels are added to menu objects looked up by
// path, so the menu has to be on the canvas before this runs.
const char kWhoAreYou[] = "Qui ets?";
const char kChangePupil[] = "Canvia d'alumne";

// Eight a row, four rows: a class of 32 on one screen, each avatar larger than a fingertip; a
// larger class scrolls up and down.
constexpr Vector2 kCell{200, 250};
// In a cell 250 high this leaves 70 units below the avatar: the 64 of the name's box and a gap of
// 6.
constexpr float kAvatar = 180;
constexpr int kColumns = 8;

// Dresses one empty list item; the chooser receives this function as its avatarTemplate. The
// item's own image is fully transparent but covers the whole cell, and the avatar and name refuse
// raycasts, so a touch on the name or in the margins counts as one on the button.
void BuildAvatarButton(GameObject& item) {
  RectTransform& rect = RectTransform::Of(item);
  rect.SetSizeDelta(kCell);
  Image& back = item.AddComponent<Image>();
  back.color = Color::Hex(0xFFFFFF, 0.0f);
  Button& button = item.AddComponent<Button>();
  Image& avatar = WidgetFactory::MakeImage(item, "Avatar", Sprite(), {kAvatar, kAvatar}, true);
  avatar.raycastTarget = false;
  avatar.rectTransform().SetAnchor({0.5f, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, 0});
  // The button's state colours go to the visible avatar, since tinting the transparent backing
  // would show nothing.
  button.SetTargetGraphic(&avatar);
  Text& name = WidgetFactory::MakeText(item, "Name", "", Style::smallSize + 4, Style::ink);
  name.bold = true;
  name.raycastTarget = false;
  name.rectTransform().SetAnchors({0, 0}, {1, 0}).SetPivot({0.5f, 0}).SetSizeDelta({0, 64});
}

// The code keys, the class's button on the settings card and the way out.
void BuildClassJoin(GameObject& canvas, PupilChooser& chooser) {
  RectTransform& root = WidgetFactory::MakeRect(canvas, "ClassJoin_Panel");
  root.Stretch();
  // The component sits on the panel's root and holds weak references to the widgets it updates, so
  // it does not own them.
  ClassJoinPanel& join = root.gameObject().AddComponent<ClassJoinPanel>();
  join.panel = root.gameObject().Weak();
  join.chooser = chooser.WeakAs<PupilChooser>();
  Image& shade = root.gameObject().AddComponent<Image>();
  shade.color = Style::shade;
  Image& card = WidgetFactory::MakePanel(root.gameObject(), "Card", {1500, 1000}, Color::White());
  Text& title = WidgetFactory::MakeText(card.gameObject(), "Title", "Classe", Style::headingSize,
                                        Style::ink, TextAnchor::UpperCenter);
  title.bold = true;
  title.rectTransform().Stretch(Style::padding, 0, Style::padding, 30);
  Text& status = WidgetFactory::MakeText(card.gameObject(), "Status", "", Style::smallSize + 2,
                                         Style::inkSoft);
  // Anchored across the card's top edge, the lines stack downwards: status from 100 to 160, code
  // from 170 to 270, keys from 300. Making one taller means moving those below it.
  status.rectTransform().SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetSizeDelta({-60, 60});
  status.rectTransform().SetAnchoredPosition({0, -100});
  join.statusText = status.WeakAs<Text>();
  Text& code = WidgetFactory::MakeText(card.gameObject(), "ClassCode", "_ _ _ _ _ _",
                                       Style::titleSize, Style::secondary);
  code.bold = true;
  code.rectTransform().SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetSizeDelta({0, 100});
  code.rectTransform().SetAnchoredPosition({0, -170});
  join.codeText = code.WeakAs<Text>();

  // The 25 characters a code can hold, as large keys, and the eraser.
  GridLayoutGroup& keys =
      WidgetFactory::MakeGrid(card.gameObject(), "Keys", {1340, 460}, {120, 100}, 9, {14, 14});
  // Nine keys of 120 with gaps of 14 take 1192 of the 1340 width. The 25 characters and the eraser
  // fill rows of 9, 9 and 8, 328 high within the 460.
  keys.rectTransform().SetAnchor({0.5f, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, -300});
  // The callbacks capture this pointer by value, because the reference is local to the builder
  // while the buttons outlive the call.
  ClassJoinPanel* j = &join;
  for (char c : std::string("ACDEFGHJKMNPQRTUVWXY34679")) {
    // The character is captured by copy, so each key keeps its own after the loop moves on.
    WidgetFactory::MakeButton(keys.gameObject(), std::string("ClassKey_") + c, std::string(1, c),
                              [j, c] { j->Type(c); }, Style::secondary, {120, 100});
  }
  WidgetFactory::MakeButton(keys.gameObject(), "ClassKeyErase", "⌫", [j] { j->Erase(); },
                            Style::accent, {120, 100});
  Button& ok = WidgetFactory::MakeButton(card.gameObject(), "ClassJoinButton", "Uneix-t'hi",
                                         [j] { j->Join(); }, Style::primary, {380, 110});
  // The three bottom buttons are 380 wide with centres 420 apart, which leaves gaps of 40 between
  // them.
  ok.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({-420, 50});
  Button& leave =
      WidgetFactory::MakeButton(card.gameObject(), "ClassLeaveButton", "Surt de la classe",
                                [j] { j->Leave(); }, Style::danger, {380, 110});
  leave.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 50});
  join.leaveButton = leave.gameObject().Weak();
  Button& close = WidgetFactory::MakeButton(card.gameObject(), "ClassCloseButton", "Tancar",
                                            [j] { j->Close(); }, Style::secondary, {380, 110});
  close.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({420, 50});
  // Hidden until opened, so the button that opens it must lie outside this panel.
  root.gameObject().SetActive(false);

  // On the main menu's settings card, beside its title: the map's settings do not have it.
  if (GameObject* settingsCard = canvas.Find("SettingsPanel/Card")) {
    Button& open = WidgetFactory::MakeButton(*settingsCard, "ClassButton", "Classe",
                                             [j] { j->Open(); }, Style::secondary, {200, 84});
    open.rectTransform().SetAnchor({1, 1}).SetPivot({1, 1}).SetAnchoredPosition({-30, -30});
  }
}

}  // namespace

// Call once the start panel and settings card exist; if either is absent, its controls are left
// out and the rest is still built.
void BuildPupilChooser(GameObject& canvas) {
  RectTransform& panel = WidgetFactory::MakeRect(canvas, "PupilChooser_Panel");
  panel.Stretch();
  PupilChooser& chooser = panel.gameObject().AddComponent<PupilChooser>();
  chooser.panel = panel.gameObject().Weak();
  // Opaque, and a touch target: nothing of the menu below is reached through it.
  Image& paper = WidgetFactory::MakeImage(panel.gameObject(), "Paper", Sprite(), {0, 0});
  paper.color = Style::background;
  paper.rectTransform().Stretch();

  Text& title =
      WidgetFactory::MakeText(panel.gameObject(), "Title", kWhoAreYou, Style::titleSize * 1.2f);
  title.bold = true;
  title.raycastTarget = false;
  title.rectTransform().SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetSizeDelta({0, 120});
  title.rectTransform().SetAnchoredPosition({0, -30});

  // Eight cells and the seven gaps between them: 1600 plus seven times the spacing. The view and
  // the grid share this width, so the list has no need to scroll sideways.
  const float width = kColumns * kCell.x + (kColumns - 1) * Style::spacing;
  RectTransform& view = WidgetFactory::MakeRect(panel.gameObject(), "PupilsView", {width, 880});
  view.SetAnchor({0.5f, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, -170});
  // A clear graphic so that drags between the avatars reach the list.
  view.gameObject().AddComponent<Image>().color = Color::Clear();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.horizontal = false;
  scroll.vertical = true;
  RectTransform& viewport = WidgetFactory::MakeRect(view.gameObject(), "Viewport", {0, 0});
  viewport.Stretch();
  // Clips rows scrolled beyond the view, which would otherwise run over the title and the status
  // line.
  viewport.gameObject().AddComponent<RectMask>();
  GridLayoutGroup& grid =
      WidgetFactory::MakeGrid(viewport.gameObject(), "Pupils", {width, 880}, kCell, kColumns);
  // Pinned by its top edge, so the list starts at the first row and further rows extend downwards.
  grid.rectTransform().SetAnchor({0.5f, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, 0});
  scroll.SetViewport(&viewport);
  scroll.SetContent(&grid.rectTransform());
  chooser.avatarList = grid.gameObject().Weak();
  chooser.avatarTemplate = BuildAvatarButton;

  Text& status =
      WidgetFactory::MakeText(panel.gameObject(), "Status", "", Style::bodySize, Style::inkSoft);
  status.raycastTarget = false;
  status.rectTransform().SetAnchors({0, 0}, {1, 0}).SetPivot({0.5f, 0}).SetSizeDelta({0, 70});
  status.rectTransform().SetAnchoredPosition({0, 20});
  chooser.statusText = status.WeakAs<Text>();

  if (GameObject* start = canvas.Find("Start_Panel")) {
    // The callback is left empty here; the listener is added below, once the chooser's fields for
    // this panel are set.
    Button& change = WidgetFactory::MakeButton(*start, "ChangePupilButton", kChangePupil, {},
                                               Color::White(), {400, 96});
    change.rectTransform().SetAnchor({0, 1}).SetPivot({0, 1}).SetAnchoredPosition({40, -36});
    // The button is white, so its label takes a colour that shows on it.
    Text* label = change.gameObject().GetComponentInChildren<Text>();
    label->color = Style::secondary;
    label->fontSize = Style::smallSize + 2;
    Text& greeting = WidgetFactory::MakeText(*start, "PupilGreeting", "", Style::headingSize,
                                             Style::secondary, TextAnchor::MiddleLeft);
    greeting.bold = true;
    greeting.raycastTarget = false;
    greeting.rectTransform().SetAnchor({0, 1}).SetPivot({0, 1}).SetSizeDelta({900, 96});
    // The button ends at 40 + 400 = 440, so the greeting starts 30 units after it, with the same
    // top offset and height to keep both on one line.
    greeting.rectTransform().SetAnchoredPosition({470, -36});
    chooser.changePupilButton = change.gameObject().Weak();
    chooser.greeting = greeting.WeakAs<Text>();
    PupilChooser* c = &chooser;
    change.onClick.AddListener([c] { c->ChangePupil(); });
  }
  // Comes last, so that the class panel is added to the canvas after the chooser and lies over it.
  BuildClassJoin(canvas, chooser);
}

}  // namespace camins
