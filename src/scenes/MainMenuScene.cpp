// The scene "MainMenu": the game master's object, and the menu's overlay with the start panel, the
// row of module cards, delete mode, the reset confirmation and its help, settings and loading.
#include <memory>
#include <string>

#include "engine/cameras/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/drawing/Pictures.h"
#include "engine/files/Files.h"
#include "engine/ui/WidgetFactory.h"
#include "map/BafaradaController.h"
#include "menu/HUD_MainMenu.h"
#include "menu/HelpPanel.h"
#include "menu/ModuloUI.h"
#include "presentation/OpenURL.h"
#include "presentation/Recolor.h"
#include "scenes/PupilChooserPanel.h"
#include "scenes/Scenes.h"
#include "scenes/SettingsScreen.h"
#include "state/Catalogue.h"
#include "state/GameMaster.h"
#include "state/PupilSession.h"
#include "state/Settings.h"

namespace camins {

namespace {

// Texts of the menu.
const char kGameName[] = "Camins";
const char kTagline[] = "Juga, respon i avança pel camí!";
const char kPlay[] = "Juga";
const char kWebsite[] = "Web i crèdits";
// The project's page is not chosen yet; a stand-in address, reserved for examples.
const char kWebsiteUrl[] = "https://example.org/camins/";
const char kChooseModule[] = "Tria un mòdul";
const char kProgressMark[] = "Començat";
const char kDeleteModeHint[] = "Toca la paperera d'un mòdul per esborrar-ne el progrés.";
const char kDeleteModeDone[] = "Fet";
const char kConfirmQuestion[] = "Vols tornar a començar aquest mòdul?";
const char kConfirmDetail[] = "Es perdran els punts i les estrelles.";
const char kConfirmYes[] = "Sí, esborra";
const char kConfirmNo[] = "No";
const char kHelpReset[] =
    "Si esborres el progrés, aquest mòdul torna a començar de zero: es perden els punts, les "
    "estrelles i els camins oberts. Els altres mòduls no canvien.";
const char kHelpReturn[] = "D'acord";
const char kLoading[] = "Carregant el mapa…";

// Pictures, under assets/.
const char kBackground[] = "pictures/menu-inici.png";
const char kCircle[] = "pictures/cercle.png";
const char kIconPlay[] = "pictures/icona-juga.png";
const char kIconDelete[] = "pictures/icona-esborra.png";
const char kIconSettings[] = "pictures/icona-configuracio.png";
const char kIconHome[] = "pictures/icona-inici.png";
const char kIconWeb[] = "pictures/icona-web.png";
const char kIconFlag[] = "pictures/icona-bandera.png";
const char kBubblePoint[] = "pictures/bafarada-fletxa.png";

// A card and the spacing after it take the 600 units of the row that the menu gives each card.
constexpr float kCardWidth = 560;
constexpr float kCardHeight = 550;
constexpr float kCardSpacing = 40;
// 520 wide leaves 20 units on each side of the 560 card. The height also places the title, which
// starts right under the cover.
constexpr Vector2 kCoverSize{520, 380};
constexpr float kRoundButton = 104;
// The landscape, 16:9, large enough to cover every screen from 4:3 to 2.2:1 without distortion.
constexpr Vector2 kBackgroundSize{2220, 1249};
const Color kCardShadow = Color::Hex(0x000000, 0.14f);
const Color kSoftShade = Color::Hex(0x1D2B3A, 0.45f);

// ---- Small builders in the menu's look.

Image& Picture(GameObject& parent, const std::string& name, const char* path, Vector2 size,
               Color color = Color::White()) {
  Image& img = WidgetFactory::MakeImage(parent, name, Pictures::Load(path), size, true);
  img.color = color;
  // The picture takes no touches, so an icon laid on a button does not get in the way of the
  // button's own graphic.
  img.raycastTarget = false;
  return img;
}

// A round button with an icon; the circle is the graphic the button tints.
Button& RoundButton(GameObject& parent, const std::string& name, const char* icon, Color face,
                    Color iconColor, float size = kRoundButton) {
  Image& circle = WidgetFactory::MakeImage(parent, name, Pictures::Load(kCircle), {size, size});
  circle.color = face;
  Button& b = circle.gameObject().AddComponent<Button>();
  b.SetTargetGraphic(&circle);
  // The icon takes 55% of the circle: about 57 units on the usual 104 button.
  Picture(circle.gameObject(), "Icon", icon, {size * 0.55f, size * 0.55f}, iconColor);
  return b;
}

// A label with a soft drop shadow, for titles drawn over the landscape.
Text& ShadowedTitle(GameObject& parent, const std::string& name, const std::string& text,
                    float size, Color color, Color shadow, float drop) {
  // The holder carries both copies of the text, 1.4 times as tall as the font size. The function
  // returns the front text, so callers that want to place the title must move its parent, not the
  // text itself.
  RectTransform& holder = WidgetFactory::MakeRect(parent, name, {1600, size * 1.4f});
  // Made before the front text so that it lies behind it. It is a separate copy: changing the
  // returned text later does not change the shadow.
  Text& back = WidgetFactory::MakeText(holder.gameObject(), "Shadow", text, size, shadow);
  back.bold = true;
  back.raycastTarget = false;
  // The shadow falls mostly downwards: a drop of 10 puts it 5 units to the right and 10 down.
  back.rectTransform().SetAnchoredPosition({drop * 0.5f, -drop});
  Text& front = WidgetFactory::MakeText(holder.gameObject(), "Text", text, size, color);
  front.bold = true;
  front.raycastTarget = false;
  return front;
}

// A white panel with a shadow under it; the panel is returned.
Image& RaisedPanel(GameObject& parent, const std::string& name, Vector2 size) {
  // The holder keeps shadow and body together. Since the body is what is returned, a caller moves
  // or stretches the whole panel through the body's parent.
  RectTransform& holder = WidgetFactory::MakeRect(parent, name, size);
  Image& shadow = WidgetFactory::MakePanel(holder.gameObject(), "Shadow", size, kCardShadow);
  // Stretched to the holder and then lowered by 10 units, so that a strip of it shows under the
  // body.
  shadow.rectTransform().Stretch().SetAnchoredPosition({0, -10});
  shadow.raycastTarget = false;
  Image& body = WidgetFactory::MakePanel(holder.gameObject(), "Body", size, Color::White());
  body.rectTransform().Stretch();
  return body;
}

// A full-screen layer that takes the touches meant for what lies below it.
Image& Shade(GameObject& parent, const std::string& name, Color color) {
  // The zero size does not matter, because the layer is stretched over its parent on the next
  // line. Its raycastTarget is left on, unlike in Picture, since taking touches is its purpose.
  Image& shade = WidgetFactory::MakeImage(parent, name, Sprite(), {0, 0});
  shade.rectTransform().Stretch();
  shade.color = color;
  return shade;
}

RectTransform& FullScreen(GameObject& parent, const std::string& name) {
  RectTransform& rt = WidgetFactory::MakeRect(parent, name);
  rt.Stretch();
  return rt;
}

// ---- The scene's parts, in hierarchy order.

void BuildGameMaster(Scene& scene, const GameConfig& config) {
  // The services that outlast a single panel share this one object. The game master gets its
  // module list and content address from the config here, before the menu is built.
  GameObject& go = scene.CreateObject("GameMaster");
  go.AddComponent<Settings>();
  go.AddComponent<Recolor>().LoadShippedTable();
  GameMaster& master = go.AddComponent<GameMaster>();
  go.AddComponent<PupilSession>().joinAtStart = config.classCode;
  master.allModules = CatalogueModules(config);
  master.subjectsNames = {"Mates", "Llengua", "Medi", "Anglès", "Castellà"};
  master.defaultJsonDataPath = "defaultQuizes";
  master.contentBaseUrl = config.contentUrl;
}

// One module's card; the menu fills it in. Its controls are named after the card's place in the
// row, which is its module index since the menu adds the cards in catalogue order.
void BuildModuleCard(GameObject& card) {
  // The card is already a child of the row when this runs, so its own place is the child count
  // less one: the third card finds 3 children and gets index 2. A card without a parent gets 0.
  const std::string index = std::to_string(card.parent() ? card.parent()->childCount() - 1 : 0);
  card.SetName("ModuleCard_" + index);
  RectTransform& rect = RectTransform::Of(card);
  rect.SetSizeDelta({kCardWidth, kCardHeight});
  ModuloUI& ui = card.AddComponent<ModuloUI>();
  // The card's script holds weak references to the parts built here, so it does not own them.
  ui.rect = rect.WeakAs<RectTransform>();

  Image& body = RaisedPanel(card, "Panel", {kCardWidth, kCardHeight});
  // With the body out of the way of touches, only the cover, the title and the reset button of the
  // card react.
  body.raycastTarget = false;
  // RaisedPanel returns the body, so the holder is reached through its parent. Stretching the
  // holder makes the shadow and the body follow the card's size.
  body.gameObject().parent()->GetComponent<RectTransform>()->Stretch();

  // The cover opens the module; its play badge is the part that greys out in delete mode.
  Image& cover = WidgetFactory::MakeImage(card, "ModuleCover_" + index, Sprite(), kCoverSize, true);
  // Hung from the middle of the card's top edge, 20 units down, which matches the side margins.
  cover.rectTransform().SetAnchor({0.5f, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, -20});
  Image& badge = WidgetFactory::MakeImage(cover.gameObject(), "PlayBadge", Pictures::Load(kCircle),
                                          {kRoundButton, kRoundButton});
  badge.color = Style::primary;
  badge.rectTransform().SetAnchor({1, 0}).SetAnchoredPosition({-30, 10});
  Picture(badge.gameObject(), "Icon", kIconPlay, {60, 60})
      .rectTransform()
      .SetAnchoredPosition({5, 0});
  // The button sits on the cover, so the whole picture can be tapped and not just the badge.
  Button& play = cover.gameObject().AddComponent<Button>();
  play.SetTargetGraphic(&badge);
  ui.coverPage = cover.WeakAs<Image>();
  ui.playButton = play.WeakAs<Button>();

  Text& title = WidgetFactory::MakeText(card, "ModuleTitle_" + index, "", 38, Style::ink);
  title.bold = true;
  // As wide as the card less 24 units, and starting where the cover ends: 20 + 380 = 400 units
  // down. It is 100 tall, so it ends at 500 of the card's 550.
  title.rectTransform()
      .SetAnchors({0, 1}, {1, 1})
      .SetPivot({0.5f, 1})
      .SetSizeDelta({-24, 100})
      .SetAnchoredPosition({0, -20 - kCoverSize.y});
  // The title is a button as well, with its own text as the tinted graphic.
  Button& titleButton = title.gameObject().AddComponent<Button>();
  titleButton.SetTargetGraphic(&title);
  ui.text = title.WeakAs<Text>();

  // The progress mark sits on the card's lower edge; the reset bubble points at it from below.
  Image& mark = WidgetFactory::MakePanel(card, "ProgressMark", {250, 60}, Style::accentStrong);
  mark.raycastTarget = false;
  // Anchored to the middle of the lower edge with no offset, so the mark straddles the edge and
  // half of its 60 units hang below the card.
  mark.rectTransform().SetAnchor({0.5f, 0}).SetAnchoredPosition({0, 0});
  // The flag is 36 wide and centred at 38, so it covers 20 to 56. The text's left inset of 56
  // starts just where it ends.
  Picture(mark.gameObject(), "Icon", kIconFlag, {36, 36})
      .rectTransform()
      .SetAnchor({0, 0.5f})
      .SetAnchoredPosition({38, 0});
  Text& markText = WidgetFactory::MakeText(mark.gameObject(), "Text", kProgressMark,
                                           Style::smallSize, Style::onPrimary);
  markText.bold = true;
  markText.raycastTarget = false;
  markText.rectTransform().Stretch(56, 0, 12, 0);
  ui.center = mark.rectTransform().WeakAs<RectTransform>();

  // Made last, so that it lies over the cover and the panel at the corner where they meet.
  Button& reset =
      RoundButton(card, "ResetButton_" + index, kIconDelete, Style::danger, Color::White());
  // The circle's centre is 22 units inside the corner and its radius is 52, so it sticks out by
  // 30. That stays within the 40 units between cards.
  reset.rectTransform().SetAnchor({1, 1}).SetAnchoredPosition({-22, -22});
  ui.resetButton = reset.WeakAs<Button>();
  ui.resetButtonRect = reset.rectTransform().WeakAs<RectTransform>();
}

// Has to run before BuildResetConfirmPanel, which copies the scroll container that is stored in
// the menu here. The row is left empty: the menu gets a card template and makes the cards itself.
void BuildSelectModulePanel(GameObject& canvas, HUD_MainMenu& menu) {
  RectTransform& panel = FullScreen(canvas, "SelectModule_Panel");
  menu.SelectModule_Panel = panel.gameObject().Weak();
  Picture(panel.gameObject(), "Background", kBackground, kBackgroundSize);
  Image& paper = WidgetFactory::MakeImage(panel.gameObject(), "Veil", Sprite(), {0, 0});
  // A thin white layer over the landscape makes the header and the cards stand out. It takes no
  // touches, so it cannot block what lies around it.
  paper.color = Color::Hex(0xFFFFFF, 0.35f);
  paper.raycastTarget = false;
  paper.rectTransform().Stretch();

  // Header: home on the left, the title, delete mode and settings on the right.
  Button& home =
      RoundButton(panel.gameObject(), "HomeButton", kIconHome, Color::White(), Style::secondary);
  home.rectTransform().SetAnchor({0, 1}).SetPivot({0, 1}).SetAnchoredPosition({40, -36});
  Text& title = ShadowedTitle(panel.gameObject(), "Title", kChooseModule, Style::titleSize,
                              Style::ink, Color::Hex(0xFFFFFF, 0.7f), 4);
  // The title's holder is what gets placed, so that the text and its shadow move together.
  title.gameObject().parent()->GetComponent<RectTransform>()->SetAnchor({0.5f, 1}).SetPivot(
      {0.5f, 1});
  title.gameObject().parent()->GetComponent<RectTransform>()->SetAnchoredPosition({0, -40});

  // Built by hand rather than with RoundButton, because the menu needs both the circle and the
  // icon to swap their colours when delete mode changes, and RoundButton returns just the button.
  Image& deleteButton =
      WidgetFactory::MakeImage(panel.gameObject(), "DeleteModeButton", Pictures::Load(kCircle),
                               {kRoundButton, kRoundButton});
  // Leaves room for the settings button at the right: its margin of 40, its width of 104 and one
  // spacing.
  deleteButton.rectTransform().SetAnchor({1, 1}).SetPivot({1, 1}).SetAnchoredPosition(
      {-40 - kRoundButton - Style::spacing, -36});
  Image& deleteIcon = Picture(deleteButton.gameObject(), "Icon", kIconDelete, {58, 58});
  Button& toggleDelete = deleteButton.gameObject().AddComponent<Button>();
  toggleDelete.SetTargetGraphic(&deleteButton);
  menu.deleteModeButton = deleteButton.WeakAs<Image>();
  menu.deleteModeIcon = deleteIcon.WeakAs<Image>();

  Button& settings = RoundButton(panel.gameObject(), "SettingsButton", kIconSettings,
                                 Color::White(), Style::secondary);
  settings.rectTransform().SetAnchor({1, 1}).SetPivot({1, 1}).SetAnchoredPosition({-40, -36});

  // The card row, centred under the header; it scrolls when the screen is narrower than it.
  ScrollRect& list =
      WidgetFactory::MakeScrollList(panel.gameObject(), "ModuleList", {0, 680}, kCardSpacing);
  // Spans the screen's width less 40 units on each side, about the middle of its height. The 680
  // units leave 130 more than a card's 550, room for the reset button and the progress mark that
  // stick out of it.
  list.rectTransform().SetAnchors({0, 0.5f}, {1, 0.5f}).SetSizeDelta({-80, 680});
  list.rectTransform().SetAnchoredPosition({0, -10});
  RectTransform* content = list.content.Get();
  RowLayoutGroup* row = content->gameObject().GetComponent<RowLayoutGroup>();
  // Half a spacing at each end makes the row exactly 600 units per card: three cards take 3 * 560
  // + 2 * 40 + 2 * 20 = 1800. Changing the padding or the spacing alone breaks that sum.
  row->padding.left = row->padding.right = kCardSpacing / 2;
  menu.scrollContainer = content->WeakAs<RectTransform>();
  menu.moduleLayout = row->WeakAs<LayoutGroup>();
  // The builder function itself serves as the template and runs once for each card that is made
  // from it.
  menu.moduloUITemplate = BuildModuleCard;

  // Delete mode: a banner that says what the bins do, with a way out.
  Image& banner =
      WidgetFactory::MakePanel(panel.gameObject(), "DeleteModePanel", {1500, 110}, Style::danger);
  banner.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 30});
  Text& hint =
      WidgetFactory::MakeText(banner.gameObject(), "Text", kDeleteModeHint, Style::bodySize * 0.9f,
                              Style::onPrimary, TextAnchor::MiddleLeft);
  // The right inset keeps the hint clear of the done button: 20 of margin, 200 of button and 40 of
  // gap make 260.
  hint.rectTransform().Stretch(40, 0, 260, 0);
  Button& done = WidgetFactory::MakeButton(banner.gameObject(), "DeleteModeDoneButton",
                                           kDeleteModeDone, {}, Color::White(), {200, 80});
  done.rectTransform().SetAnchor({1, 0.5f}).SetPivot({1, 0.5f}).SetAnchoredPosition({-20, 0});
  // The button's face is white here, so its label takes the banner's colour to stay readable.
  done.gameObject().GetComponentInChildren<Text>()->color = Style::danger;
  menu.DeleteModePanel = banner.gameObject().Weak();

  // The listeners keep a plain pointer to the menu. That holds because the menu sits on the canvas
  // object, the ancestor of these buttons; a button moved elsewhere could outlive it.
  HUD_MainMenu* m = &menu;
  home.onClick.AddListener([m] { m->ChangePanel(HUD_MainMenu::PanelName::Start); });
  // The bin and the banner's done button call the same toggle, so the bin also leads out of delete
  // mode.
  toggleDelete.onClick.AddListener([m] { m->ToggleDaleteMode(); });
  done.onClick.AddListener([m] { m->ToggleDaleteMode(); });
  settings.onClick.AddListener([m] { m->SettingsButton(); });
}

// Made after the module panel, so it lies over it and hides it while both are active.
void BuildStartPanel(GameObject& canvas, HUD_MainMenu& menu) {
  RectTransform& panel = FullScreen(canvas, "Start_Panel");
  menu.Start_Panel = panel.gameObject().Weak();
  Image& background = Picture(panel.gameObject(), "Background", kBackground, kBackgroundSize);
  background.raycastTarget = true;  // the cards below take no touches through it

  Text& name = ShadowedTitle(panel.gameObject(), "GameName", kGameName, 210, Color::White(),
                             Style::secondary, 10);
  // Name, tagline and button stand as one group about the middle: on a wide phone the screen is
  // shorter in layout units, and a group split between the top and the middle would overlap.
  name.gameObject()
      .parent()
      ->GetComponent<RectTransform>()
      ->SetAnchor({0.5f, 0.5f})
      .SetPivot({0.5f, 1});
  // The name's holder is 210 * 1.4 = 294 tall and hangs from 390 above the middle, so it ends at
  // 96. The tagline starts at 80, which leaves a gap of 16; a larger name needs new offsets.
  name.gameObject().parent()->GetComponent<RectTransform>()->SetAnchoredPosition({0, 390});
  Text& tagline = ShadowedTitle(panel.gameObject(), "Tagline", kTagline, Style::headingSize,
                                Style::secondary, Color::Hex(0xFFFFFF, 0.8f), 3);
  tagline.gameObject()
      .parent()
      ->GetComponent<RectTransform>()
      ->SetAnchor({0.5f, 0.5f})
      .SetPivot({0.5f, 1});
  tagline.gameObject().parent()->GetComponent<RectTransform>()->SetAnchoredPosition({0, 80});

  Button& start = WidgetFactory::MakeButton(panel.gameObject(), "StartButton", kPlay, {},
                                            Style::primary, {520, 150});
  // Centred 110 below the middle and 150 tall, the button covers -35 to -185, under the tagline.
  start.rectTransform().SetAnchor({0.5f, 0.5f}).SetAnchoredPosition({0, -110});
  Text* startText = start.gameObject().GetComponentInChildren<Text>();
  startText->fontSize = 72;
  // Uneven insets move the label away from the icon: 130 on the left against 40 on the right
  // shifts its centre 45 units to the right.
  startText->rectTransform().Stretch(130, 0, 40, 0);
  Picture(start.gameObject(), "Icon", kIconPlay, {84, 84})
      .rectTransform()
      .SetAnchor({0, 0.5f})
      .SetAnchoredPosition({110, 0});

  Button& web = WidgetFactory::MakeButton(panel.gameObject(), "WebButton", kWebsite, {},
                                          Color::White(), {400, 96});
  web.rectTransform().SetAnchor({1, 0}).SetPivot({1, 0}).SetAnchoredPosition({-40, 40});
  Text* webText = web.gameObject().GetComponentInChildren<Text>();
  webText->color = Style::secondary;
  webText->fontSize = Style::smallSize + 2;
  // The icon is 56 wide and centred at 60, so it ends at 88, and the label's area starts just
  // after it at 90.
  webText->rectTransform().Stretch(90, 0, 20, 0);
  Picture(web.gameObject(), "Icon", kIconWeb, {56, 56}, Style::secondary)
      .rectTransform()
      .SetAnchor({0, 0.5f})
      .SetAnchoredPosition({60, 0});

  HUD_MainMenu* m = &menu;
  start.onClick.AddListener([m] { m->ChangePanel(HUD_MainMenu::PanelName::SelectModule); });
  // The listener holds the link weakly and looks it up on every tap, so a tap after the component
  // is gone does nothing.
  WeakRef<OpenURL> link = web.gameObject().AddComponent<OpenURL>().WeakAs<OpenURL>();
  web.onClick.AddListener([link] {
    if (OpenURL* l = link.Get()) l->OpenWebsite(kWebsiteUrl);
  });
}

// Builds the question that guards a module's progress. It needs menu.scrollContainer to be set
// already, so it comes after BuildSelectModulePanel.
void BuildResetConfirmPanel(GameObject& canvas, HUD_MainMenu& menu) {
  RectTransform& panel = FullScreen(canvas, "ResetConfirm_Panel");
  menu.ResetConfirm_Panel = panel.gameObject().Weak();
  Image& shade = Shade(panel.gameObject(), "CancelResetArea", kSoftShade);
  // The shade is a button too: a tap anywhere outside the bubble cancels. It is made before the
  // bubble, which therefore lies over it and gets its own touches.
  Button& outside = shade.gameObject().AddComponent<Button>();

  // The bubble stands on its pivot, which is put on the card's progress mark; its point looks
  // down at the mark.
  RectTransform& pivot = WidgetFactory::MakeRect(panel.gameObject(), "BubblePivot", {0, 0});
  // A point without size, anchored to the screen's lower left corner, so its position is measured
  // from there. The arrow and the bubble are its children and move with it.
  pivot.SetAnchor({0, 0});
  Image& arrow = Picture(pivot.gameObject(), "Arrow", kBubblePoint, {72, 36});
  arrow.transform().SetLocalEulerAngles({0, 0, 180});
  // The arrow is 36 tall and centred at 52, so it covers 34 to 70 above the pivot. The bubble
  // starts at 68, and the overlap of 2 units leaves no seam between them.
  arrow.rectTransform().SetAnchoredPosition({0, 52});
  Image& bubble =
      WidgetFactory::MakePanel(pivot.gameObject(), "Bubble", {960, 280}, Color::White());
  bubble.rectTransform().SetPivot({0.5f, 0}).SetAnchoredPosition({0, 68});

  Text& question =
      WidgetFactory::MakeText(bubble.gameObject(), "Question", kConfirmQuestion, 38, Style::ink);
  question.bold = true;
  // The rows are fitted to the bubble's 280 units: the question covers 30 to 86 from the top, the
  // detail 92 to 136, and the buttons start at 280 - 32 - 104 = 144. A taller text or button needs
  // a taller bubble.
  question.rectTransform().SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetSizeDelta({-48, 56});
  question.rectTransform().SetAnchoredPosition({0, -30});
  Text& detail = WidgetFactory::MakeText(bubble.gameObject(), "Detail", kConfirmDetail,
                                         Style::smallSize, Style::inkSoft);
  detail.rectTransform().SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetSizeDelta({-48, 44});
  detail.rectTransform().SetAnchoredPosition({0, -92});

  Button& yes = WidgetFactory::MakeButton(bubble.gameObject(), "ConfirmResetButton", kConfirmYes,
                                          {}, Style::danger, {340, 104});
  // Across the bubble, measured from its middle, the buttons cover -340 to 0, 20 to 240 and 288 to
  // 392. A wider label has to fit these gaps.
  yes.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({-170, 32});
  Button& no = WidgetFactory::MakeButton(bubble.gameObject(), "CancelResetButton", kConfirmNo, {},
                                         Style::secondary, {220, 104});
  no.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({130, 32});
  Button& help = WidgetFactory::MakeButton(bubble.gameObject(), "HelpButton", "?", {},
                                           Style::accentStrong, {104, 104});
  help.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({340, 32});
  help.gameObject().GetComponentInChildren<Text>()->fontSize = 56;

  // The help bubble opens over the confirmation, standing on the middle of its lower edge.
  RectTransform& helpAt = WidgetFactory::MakeRect(bubble.gameObject(), "HelpPivot", {0, 0});
  helpAt.SetAnchor({0.5f, 0});
  menu.pivotHelpResetModule = helpAt.WeakAs<RectTransform>();
  // This button gets no listener here, unlike the others of the panel: it is handed to the menu.
  menu.confirmResetProgress_Button = yes.WeakAs<Button>();

  BafaradaController& placement = panel.gameObject().AddComponent<BafaradaController>();
  placement.canvas = RectTransform::Of(canvas).WeakAs<RectTransform>();
  // Copied at this moment, so a scroll container set in the menu later would not reach the
  // placement.
  placement.scroll = menu.scrollContainer;
  placement.pivot = pivot.WeakAs<RectTransform>();
  placement.bafarada = bubble.rectTransform().WeakAs<RectTransform>();
  placement.arrow = arrow.rectTransform().WeakAs<RectTransform>();
  menu.resetModuleBafarada = placement.WeakAs<BafaradaController>();

  HUD_MainMenu* m = &menu;
  // Tapping outside and answering no do the same: back to the module row with nothing reset.
  outside.onClick.AddListener([m] { m->ChangePanel(HUD_MainMenu::PanelName::SelectModule); });
  no.onClick.AddListener([m] { m->ChangePanel(HUD_MainMenu::PanelName::SelectModule); });
  help.onClick.AddListener([m] { m->ChangePanel(HUD_MainMenu::PanelName::Help_Reset); });
}

void BuildHelpPanel(GameObject& canvas, HUD_MainMenu& menu) {
  RectTransform& root = FullScreen(canvas, "HelpPanel");
  HelpPanel& help = root.gameObject().AddComponent<HelpPanel>();
  RectTransform& pivot = WidgetFactory::MakeRect(root.gameObject(), "Pivot", {0, 0});
  // Anchored to the lower left corner like the confirmation's pivot, so both are placed in the
  // same terms.
  pivot.SetAnchor({0, 0});
  // The body grows upwards from the pivot, over the confirmation it explains.
  Image& body =
      WidgetFactory::MakePanel(pivot.gameObject(), "Bafarada", {600, 300}, Color::Hex(0xFFF4E0));
  body.rectTransform().SetPivot({0.5f, 0}).SetAnchoredPosition({0, 0});
  // The text is laid out at twice its drawn size and shown at half, for a sharp bubble.
  Text& text = WidgetFactory::MakeText(body.gameObject(), "Text", "", Style::bodySize * 2,
                                       Style::ink, TextAnchor::UpperCenter);
  text.raycastTarget = false;
  // At half scale the area of 1760 by 600 is drawn as 880 by 300, and the doubled font size comes
  // out as the normal body size. The offset of -36 is set on the unscaled parent, so it stays 36.
  text.rectTransform()
      .SetAnchors({0.5f, 1}, {0.5f, 1})
      .SetPivot({0.5f, 1})
      .SetSizeDelta({1760, 600});
  text.rectTransform().SetAnchoredPosition({0, -36});
  text.transform().SetLocalScale({0.5f, 0.5f, 1});
  Button& back = WidgetFactory::MakeButton(body.gameObject(), "HelpReturnButton", kHelpReturn, {},
                                           Style::primary, {300, 96});
  back.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 32});

  help.buttonReturn = back.WeakAs<Button>();
  help.text = text.WeakAs<Text>();
  help.pivot = pivot.WeakAs<RectTransform>();
  help.bafarada = body.rectTransform().WeakAs<RectTransform>();
  // The second value adds up to 192 and repeats numbers used above: the text's offset of 36, the
  // button's height of 96 and its offset of 32. Change them together.
  help.margin = {100, 36 + 28 + 96 + 32};  // above the text, below it, the button, below that
  menu.helpPanel = help.WeakAs<HelpPanel>();
  menu.stringHelpResetModule = kHelpReset;
  // Switched off once it is complete, so that the help does not cover the menu at the start.
  root.gameObject().SetActive(false);
}

// The settings screen that the map shows too; closing it goes back to the menu's panel.
void BuildSettingsPanel(GameObject& canvas, HUD_MainMenu& menu) {
  HUD_MainMenu* m = &menu;
  // nPanel is read when the screen closes, not now, so the player returns to the panel the menu
  // holds at that time.
  SettingsPanel& screen = BuildSettingsScreen(canvas, [m] { m->ChangePanel(m->nPanel); });
  menu.Settings_Panel = screen.gameObject().Weak();
}

void BuildLoadingPanel(GameObject& canvas, HUD_MainMenu& menu) {
  RectTransform& panel = FullScreen(canvas, "Loading_Panel");
  menu.Loading_Panel = panel.gameObject().Weak();
  // Covers the whole screen and takes the touches, so nothing below can be tapped while the map
  // loads.
  Shade(panel.gameObject(), "Shade", Color::Hex(0x1D2B3A, 0.75f));
  Image& body = RaisedPanel(panel.gameObject(), "Window", {700, 200});
  Text& text =
      WidgetFactory::MakeText(body.gameObject(), "Text", kLoading, Style::headingSize, Style::ink);
  text.bold = true;
  text.raycastTarget = false;
}

}  // namespace

// Lists the fixed pictures that the builders above load, then the modules' covers. A picture
// constant added to a builder belongs in this list too.
std::vector<std::string> MainMenuScenePictures(const GameConfig& config) {
  std::vector<std::string> files{kBackground, kCircle,  kIconPlay, kIconDelete, kIconSettings,
                                 kIconHome,   kIconWeb, kIconFlag, kBubblePoint};
  // A module list given in the config takes the place of the catalogue's, even if it is empty.
  const std::vector<ModuloData> modules =
      config.modules ? *config.modules : CatalogueModules(config);
  // Modules without a cover are skipped; a cover shared by two modules is listed twice.
  for (const ModuloData& module : modules)
    if (!module.portada.empty()) files.push_back(module.portada);
  return files;
}

// Puts the scene together. The menu component comes before the panels, because each builder stores
// its parts in it, and the panels follow from back to front: later ones lie over earlier ones.
// Moving a call changes what covers what, and the reset confirmation also depends on the module
// panel being there.
void BuildMainMenuScene(Scene& scene, const GameConfig& config) {
  BuildGameMaster(scene, config);
  Camera& camera = Camera::CreateMain();
  camera.backgroundColor = Style::background;

  Canvas& canvas = WidgetFactory::MakeCanvas("MainMenu");
  GameObject& root = canvas.gameObject();
  HUD_MainMenu& menu = root.AddComponent<HUD_MainMenu>();
  // The menu starts on the start panel; closing the settings reads this same field.
  menu.nPanel = static_cast<std::int32_t>(HUD_MainMenu::PanelName::Start);
  // Delete mode swaps the two colours: a red bin on a white circle when off, a white bin on a red
  // circle when on, with Style::danger as the red.
  menu.delteButtonColor_OFF = Color::White();
  menu.delteButtonColor_ON = Style::danger;
  menu.delteIconColor_OFF = Style::danger;
  menu.delteIconColor_ON = Color::White();

  BuildSelectModulePanel(root, menu);
  BuildStartPanel(root, menu);
  BuildResetConfirmPanel(root, menu);
  BuildHelpPanel(root, menu);
  BuildSettingsPanel(root, menu);
  BuildLoadingPanel(root, menu);
  // Added last, so the pupil chooser lies over all the menu's panels.
  BuildPupilChooser(root);
}

}  // namespace camins
