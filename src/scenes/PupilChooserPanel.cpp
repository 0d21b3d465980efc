// "Qui ets?": a title, a grid of large avatar buttons with the names under them, and a status
// line; and on the start panel, "Canvia d'alumne" and the greeting of the pupil playing.
#include "scenes/PupilChooserPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Style.h"
#include "engine/ui/WidgetFactory.h"
#include "menu/PupilChooser.h"

namespace camins {

namespace {

const char kWhoAreYou[] = "Qui ets?";
const char kChangePupil[] = "Canvia d'alumne";

// Eight a row, four rows: a class of 32 on one screen, each avatar larger than a fingertip.
constexpr Vector2 kCell{200, 250};
constexpr float kAvatar = 180;
constexpr int kColumns = 8;

void BuildAvatarButton(GameObject& item) {
  RectTransform& rect = RectTransform::Of(item);
  rect.SetSizeDelta(kCell);
  Image& back = item.AddComponent<Image>();
  back.color = Color::Hex(0xFFFFFF, 0.0f);
  Button& button = item.AddComponent<Button>();
  Image& avatar = WidgetFactory::MakeImage(item, "Avatar", Sprite(), {kAvatar, kAvatar}, true);
  avatar.raycastTarget = false;
  avatar.rectTransform().SetAnchor({0.5f, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, 0});
  button.SetTargetGraphic(&avatar);
  Text& name = WidgetFactory::MakeText(item, "Name", "", Style::smallSize + 4, Style::ink);
  name.bold = true;
  name.raycastTarget = false;
  name.rectTransform().SetAnchors({0, 0}, {1, 0}).SetPivot({0.5f, 0}).SetSizeDelta({0, 64});
}

}  // namespace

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

  const float width = kColumns * kCell.x + (kColumns - 1) * Style::spacing;
  GridLayoutGroup& grid =
      WidgetFactory::MakeGrid(panel.gameObject(), "Pupils", {width, 880}, kCell, kColumns);
  grid.rectTransform().SetAnchor({0.5f, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, -170});
  chooser.avatarList = grid.gameObject().Weak();
  chooser.avatarTemplate = BuildAvatarButton;

  Text& status =
      WidgetFactory::MakeText(panel.gameObject(), "Status", "", Style::bodySize, Style::inkSoft);
  status.raycastTarget = false;
  status.rectTransform().SetAnchors({0, 0}, {1, 0}).SetPivot({0.5f, 0}).SetSizeDelta({0, 70});
  status.rectTransform().SetAnchoredPosition({0, 20});
  chooser.statusText = status.WeakAs<Text>();

  if (GameObject* start = canvas.Find("Start_Panel")) {
    Button& change = WidgetFactory::MakeButton(*start, "ChangePupilButton", kChangePupil, {},
                                               Color::White(), {400, 96});
    change.rectTransform().SetAnchor({0, 1}).SetPivot({0, 1}).SetAnchoredPosition({40, -36});
    Text* label = change.gameObject().GetComponentInChildren<Text>();
    label->color = Style::secondary;
    label->fontSize = Style::smallSize + 2;
    Text& greeting = WidgetFactory::MakeText(*start, "PupilGreeting", "", Style::headingSize,
                                             Style::secondary, TextAnchor::MiddleLeft);
    greeting.bold = true;
    greeting.raycastTarget = false;
    greeting.rectTransform().SetAnchor({0, 1}).SetPivot({0, 1}).SetSizeDelta({900, 96});
    greeting.rectTransform().SetAnchoredPosition({470, -36});
    chooser.changePupilButton = change.gameObject().Weak();
    chooser.greeting = greeting.WeakAs<Text>();
    PupilChooser* c = &chooser;
    change.onClick.AddListener([c] { c->ChangePupil(); });
  }
}

}  // namespace camins
