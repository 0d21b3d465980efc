// The map's overlays in hierarchy order: the map overlay with its hint, score board, map menu,
// settings and menu button; the loading panel; the completion messages. Names used by the
// automation scripts: MenuButton, OpenSettingsButton, BackToMenuButton, CompleteMessageClose and
// the settings screen's controls.
#include "scenes/MapHud.h"

#include "engine/animation/Animator.h"
#include "engine/cameras/Camera.h"
#include "engine/drawing/ParticleSystem.h"
#include "engine/drawing/Pictures.h"
#include "engine/ui/WidgetFactory.h"
#include "map/CompleteMessage.h"
#include "map/MapController.h"
#include "map/ScoreRowFit.h"
#include "map/ShowHideSlide.h"
#include "map/SubjectUI.h"
#include "map/VisibleSlide.h"
#include "presentation/Recolor.h"
#include "scenes/SettingsScreen.h"
#include "state/GameMaster.h"

namespace camins {

namespace {

constexpr int kMessageLayer = 8;  // nothing else is drawn there: a message camera draws only it
const char kPictures[] = "pictures/map/";

// The name goes in without folder or extension: "star" becomes pictures/map/star.png.
// MapScenePictures spells out the same paths to preload them, so a renamed picture has to change
// in both places.
Sprite Picture(const std::string& name) {
  return Pictures::Load(std::string(kPictures) + name + ".png");
}

// A round icon button in the style's colours; the icon takes no touches of its own.
Button& IconButton(GameObject& parent, const std::string& name, const std::string& icon,
                   Color color, float size) {
  Button& b = WidgetFactory::MakeButton(parent, name, "", {}, color, {size, size});
  // The icon scales with the button: at the menu button's size of 120 it is 74.4 units square.
  Image& img = WidgetFactory::MakeImage(b.gameObject(), "Icon", Picture(icon),
                                        {size * 0.62f, size * 0.62f}, true);
  img.raycastTarget = false;
  return b;
}

// A wide button with an icon at its left and its label after it.
Button& LabelledButton(GameObject& parent, const std::string& name, const std::string& label,
                       const std::string& icon, Color color) {
  // The click handler is left empty here; callers add theirs through onClick once they have placed
  // the button.
  Button& b = WidgetFactory::MakeButton(parent, name, label, {}, color, {600, 120});
  Image& img = WidgetFactory::MakeImage(b.gameObject(), "Icon", Picture(icon), {76, 76}, true);
  img.raycastTarget = false;
  // Measured from the button's left edge the icon covers 30 to 106, so the label's left inset of
  // 120 below leaves a gap of 14. Change the two together.
  img.rectTransform().SetAnchor({0, 0.5f}).SetPivot({0, 0.5f}).SetAnchoredPosition({30, 0});
  if (GameObject* text = b.gameObject().Find("Text"))
    RectTransform::Of(*text).Stretch(120, 0, 24, 0);
  return b;
}

// Falls back to the plain ink colour when there is no game master, no recolor, or a palette too
// short for the subject: with three entries, index 2 is looked up and index 3 gets ink. The colour
// is read once, while the row is built, so a later palette change does not reach the label through
// here.
Color SubjectColor(Subject s) {
  GameMaster* gm = GameMaster::instance();
  if (gm && gm->recolor && gm->recolor->subjects.size() > static_cast<std::size_t>(s))
    return gm->recolor->GetColor(static_cast<std::int32_t>(s), 0);
  return Style::ink;
}

// Dresses an object it is given instead of creating one, which lets both dot prefabs share it. The
// size equals the 24 by 24 cells of DotsLayout.
void Dot(GameObject& o, Color color) {
  RectTransform::Of(o).SetSizeDelta({24, 24});
  Image& img = o.AddComponent<Image>();
  img.sprite = Picture("dot");
  img.color = color;
  img.raycastTarget = false;
}

// Called twice per row with the same placement, so the coloured dots lie exactly over the grey
// ones. The coloured grid must be made second to be drawn on top.
GameObject& DotsLayout(GameObject& row, const std::string& name) {
  GridLayoutGroup& grid =
      WidgetFactory::MakeGrid(row, name, {SubjectUI::kNarrowRow, 30}, {24, 24}, 1, {5, 4});
  // With a flexible constraint the width decides how many dots stand side by side, in place of the
  // fixed count of 1 passed above.
  grid.constraint = GridConstraint::Flexible;
  grid.childAlignment = TextAnchor::MiddleLeft;
  grid.rectTransform().SetAnchor({0, 0.5f}).SetPivot({0, 0.5f}).SetAnchoredPosition({196, 0});
  return grid.gameObject();
}

// One row of the board: the subject's name, its grey and coloured dots, and its star.
SubjectUI& ScoreRow(GameObject& rows, Subject subject, const char* label,
                    SubjectScoreManager& board) {
  Image& pill = WidgetFactory::MakePanel(rows, std::string("Row ") + label, {420, 58},
                                         Color::White());  // opaque: the name's contrast holds
  // The pill, name, star and dots all decline touches, so a drag that starts over the board can
  // still reach the map behind it.
  pill.raycastTarget = false;
  GameObject& row = pill.gameObject();
  Text& name = WidgetFactory::MakeText(row, "Label", label, Style::smallSize, SubjectColor(subject),
                                       TextAnchor::MiddleLeft);
  name.bold = true;
  name.raycastTarget = false;
  // Anchored to both ends of the left edge, the name takes the row's full height; only its width
  // of 180 is fixed.
  name.rectTransform().SetAnchors({0, 0}, {0, 1}).SetPivot({0, 0.5f}).SetSizeDelta({180, 0});
  name.rectTransform().SetAnchoredPosition({20, 0});
  GameObject& grey = DotsLayout(row, "GreyScore");
  GameObject& colour = DotsLayout(row, "ColorScore");
  Image& star = WidgetFactory::MakeImage(row, "Star", Picture("star"), {46, 46}, true);
  star.raycastTarget = false;
  star.rectTransform().SetAnchor({1, 0.5f}).SetPivot({1, 0.5f}).SetAnchoredPosition({-10, 0});

  SubjectUI& ui = row.AddComponent<SubjectUI>();
  ui.subject = subject;
  ui.star = star.WeakAs<Image>();
  ui.layoutGreyScore = grey.Weak();
  ui.layoutColorScore = colour.Weak();
  // The prefabs are functions run on an object when a dot is wanted; no dot exists yet when the
  // row is finished.
  ui.greyScorePrefab = [](GameObject& o) { Dot(o, Color::Hex(0xC9C3B6)); };
  ui.colorScorePrefab = [](GameObject& o) { Dot(o, Color::White()); };
  ScoreRowFit& fit = row.AddComponent<ScoreRowFit>();
  fit.dots = colour.Weak();
  // Room needed beside the dots: 196 is their left offset in DotsLayout, and 70 holds the star, 46
  // wide with a margin of 10, plus 14 to spare. Moving the dots or resizing the star means
  // changing this sum.
  fit.extra = 196 + 70;
  // Entries land in the order of the ScoreRow calls, so an index into scoreLayout is a row's
  // position on the board. Only the coloured grid is listed.
  board.scoreLayout.push_back(colour.Weak());
  return ui;
}

// Five rows of 58 with four gaps of 8 need 322 of the 330 units of height. The right edge stands
// at 28 + 440 = 468, so the hidden offset of -520 carries the board fully past the left side.
SubjectScoreManager& ScoreBoard(GameObject& canvas) {
  RectTransform& root = WidgetFactory::MakeRect(canvas, "ScoreBoard", {440, 330});
  root.SetAnchor({0, 1}).SetPivot({0, 1}).SetAnchoredPosition({28, -28});
  SubjectScoreManager& board = root.gameObject().AddComponent<SubjectScoreManager>();
  root.gameObject().AddComponent<Animator>();
  root.gameObject().AddComponent<ShowHideSlide>().hiddenOffset = {-520, 0};
  // The first child holds the rows, in the board's one subject order.
  RowLayoutGroup& rows = WidgetFactory::MakeRow(root.gameObject(), "Subjects", {440, 330}, 8, true);
  rows.childAlignment = TextAnchor::UpperLeft;
  rows.rectTransform().Stretch();
  ScoreRow(rows.gameObject(), Subject::Llengua, "Llengua", board);
  ScoreRow(rows.gameObject(), Subject::Medi, "Medi", board);
  ScoreRow(rows.gameObject(), Subject::Castella, "Castellà", board);
  ScoreRow(rows.gameObject(), Subject::Mates, "Mates", board);
  ScoreRow(rows.gameObject(), Subject::Angles, "Anglès", board);
  return board;
}

// Built at its shown place, because BuildMapScene copies its anchors, size and position for the
// opening view. Its top is at 32 + 96 = 128, so sliding by -200 puts it wholly below the screen.
GameObject& InfoPanel(GameObject& canvas) {
  Image& pill =
      WidgetFactory::MakePanel(canvas, "InfoPanel", {900, 96}, Color::Hex(0xFFFFFF, 0.92f));
  pill.raycastTarget = false;
  pill.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 32});
  Text& hint = WidgetFactory::MakeText(pill.gameObject(), "Text",
                                       "Toca un punt del camí per anar-hi", Style::bodySize);
  hint.raycastTarget = false;
  pill.gameObject().AddComponent<Animator>();
  pill.gameObject().AddComponent<VisibleSlide>().hiddenOffset = {0, -200};
  return pill.gameObject();
}

GameObject& MapMenu(GameObject& canvas, MapController& controller) {
  RectTransform& root = WidgetFactory::MakeRect(canvas, "MapMenu");
  root.Stretch();
  // Unlike the decorative images, the shade keeps its touches, so taps beside the card do not fall
  // through to the map while the menu is open.
  Image& shade = root.gameObject().AddComponent<Image>();
  shade.color = Color::Hex(0x000000, 0.3f);
  Image& card = WidgetFactory::MakePanel(root.gameObject(), "Card", {660, 420}, Color::White());
  // The menu button ends 28 + 120 = 148 units below the top, so the card starts 12 units under it
  // and leaves it free to press.
  card.rectTransform().SetAnchor({1, 1}).SetPivot({1, 1}).SetAnchoredPosition({-28, -160});
  Text& title = WidgetFactory::MakeText(card.gameObject(), "Title", "Menú", Style::headingSize,
                                        Style::ink, TextAnchor::UpperCenter);
  title.bold = true;
  title.rectTransform().Stretch(20, 0, 20, 30);
  // The listeners hold the controller weakly: a click after it is gone does nothing.
  WeakRef<MapController> c = controller.WeakAs<MapController>();
  Button& settings = LabelledButton(card.gameObject(), "OpenSettingsButton", "Configuració",
                                    "icon-settings", Style::secondary);
  // Down the card, this button covers 120 to 240 and the next 266 to 386, which leaves 34 of the
  // 420 units at the bottom.
  settings.rectTransform().SetAnchor({0.5f, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, -120});
  settings.onClick.AddListener([c] {
    if (c) c->OpenSetings(true);
  });
  Button& back = LabelledButton(card.gameObject(), "BackToMenuButton", "Tornar al menú",
                                "icon-home", Style::danger);
  back.rectTransform().SetAnchor({0.5f, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, -266});
  back.onClick.AddListener([c] {
    if (c) c->BackToMenu();
  });
  // Starts hidden; the controller gets this object as its mapmenu.
  root.gameObject().SetActive(false);
  return root.gameObject();
}

// Fills the three loading fields of the hud. The panel stays active, so it covers the map from the
// start.
void Loading(GameObject& canvas, MapController& controller, MapHud& hud) {
  Image& panel = WidgetFactory::MakePanel(canvas, "LoadingPanel", {0, 0}, Style::background);
  // Without a sprite the panel is a flat fill of the background colour, right to the screen's
  // edges.
  panel.type = ImageType::Simple;
  panel.sprite = Sprite();
  panel.rectTransform().Stretch();
  Image& figure = WidgetFactory::MakeImage(panel.gameObject(), "Traveller", Picture("traveller"),
                                           {300, 400}, true);
  figure.raycastTarget = false;
  figure.rectTransform().SetAnchoredPosition({0, 150});
  Text& text = WidgetFactory::MakeText(panel.gameObject(), "Text", "Carregant el mapa…",
                                       Style::headingSize, Style::ink, TextAnchor::UpperCenter);
  text.rectTransform().Stretch(200, 0, 200, 640);
  Button& back =
      WidgetFactory::MakeButton(panel.gameObject(), "LoadingBackButton", "Tornar al menú", {},
                                Style::primary, {480, Style::buttonHeight});
  back.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 120});
  WeakRef<MapController> c = controller.WeakAs<MapController>();
  back.onClick.AddListener([c] {
    if (c) c->BackToMenu();
  });
  // Only the button starts hidden. The controller receives it separately from the panel, so it can
  // be offered while loading still goes on.
  back.gameObject().SetActive(false);
  hud.loadingPanel = &panel.gameObject();
  hud.loadingText = &text;
  hud.loadingBackButton = &back.gameObject();
}

// Paper confetti thrown up over the card when a message opens.
void Confetti(GameObject& parent, Color color, unsigned seed) {
  GameObject& o = GameObject::Create("Confetti", &parent);
  RectTransform::Of(o).SetAnchoredPosition({0, -40});
  ParticleSystem& p = o.AddComponent<ParticleSystem>();
  // No loop and no steady emission: the 70 pieces leave in a single burst and nothing follows.
  p.loop = false;
  p.duration = 1;
  p.burstCount = 70;
  p.emissionRate = 0;
  p.startLifetime = {1.6f, 2.6f};
  p.startSpeed = {500, 900};
  p.startSize = {14, 24};
  p.spread = 70;
  // A piece thrown straight up at 900 slows to a stop after about 900 / 700 = 1.3 seconds. The
  // shortest life is 1.6, so even that one is falling again before it vanishes.
  p.gravity = 700;
  p.angularVelocity = {-360, 360};
  p.startColor = color;
  // Same colour with zero alpha, so pieces fade out without shifting hue.
  p.endColor = Color(color.r, color.g, color.b, 0);
  p.seed = seed;
}

// A completion message: its own overlay camera over the map, and a card that covers the map so
// that taps meet the message rather than the markers behind it.
void Message(GameObject& root, const std::string& title, const std::string& body,
             const std::string& picture, const std::string& closeLabel) {
  Camera& cam = root.AddComponent<Camera>();
  cam.renderType = CameraRenderType::Overlay;
  // Leaving the background uncleared keeps the map visible around the card.
  cam.clearWithBackground = false;
  // A mask has one bit per layer; 1 shifted by 8 is 256, which selects layer 8 alone.
  cam.cullingMask = 1u << kMessageLayer;
  CompleteMessage& message = root.AddComponent<CompleteMessage>();

  // Order 40 puts the message above the map canvas at 0 and the loading canvas at 30.
  Canvas& canvas = WidgetFactory::MakeCanvas("MessageCanvas", 40, &root);
  Image& shade = canvas.gameObject().AddComponent<Image>();
  shade.color = Style::shade;
  Image& card = WidgetFactory::MakePanel(canvas.gameObject(), "Card", {1120, 720}, Style::panel);
  // Made before the picture and texts, so those are drawn over the confetti. The seeds differ
  // because the bursts share one starting point and settings, and equal seeds would stack their
  // pieces.
  Confetti(card.gameObject(), Style::accent, 3);
  Confetti(card.gameObject(), Style::primary, 5);
  Confetti(card.gameObject(), Color::Hex(0xE63946), 7);
  Image& img =
      WidgetFactory::MakeImage(card.gameObject(), "Picture", Picture(picture), {220, 220}, true);
  img.raycastTarget = false;
  img.rectTransform().SetAnchor({0.5f, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, -40});
  Text& head = WidgetFactory::MakeText(card.gameObject(), "Title", title, Style::titleSize,
                                       Style::ink, TextAnchor::UpperCenter);
  head.bold = true;
  head.rectTransform().Stretch(40, 0, 40, 270);
  Text& text = WidgetFactory::MakeText(card.gameObject(), "Text", body, Style::bodySize,
                                       Style::inkSoft, TextAnchor::UpperCenter);
  // The picture ends 260 below the card's top, the title starts at 270 and this text at 370. The
  // bottom inset of 160 keeps it clear of the button, leaving a band of 190 units.
  text.rectTransform().Stretch(80, 160, 80, 370);
  WeakRef<CompleteMessage> m = message.WeakAs<CompleteMessage>();
  Button& close =
      WidgetFactory::MakeButton(card.gameObject(), "CompleteMessageClose", closeLabel, [m] {
        if (m) m->Close();
      });
  close.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 44});
}

}  // namespace

// Returns plain pointers to objects the scene holds; BuildMapScene turns them into weak references
// for the controller. It also fills in the controller's fields only after this returns, which
// works because the listeners bound here call the controller on a click and not before.
MapHud BuildMapHud(MapController& controller) {
  MapHud hud;
  WeakRef<MapController> c = controller.WeakAs<MapController>();
  Canvas& canvas = WidgetFactory::MakeCanvas("MapCanvas", 0);
  hud.mapPanel = &canvas.gameObject();
  hud.infoPanel = &InfoPanel(canvas.gameObject());
  hud.board = &ScoreBoard(canvas.gameObject());
  hud.mapmenu = &MapMenu(canvas.gameObject(), controller);
  // The screen's callback closes it through the same controller call that opened it from the map
  // menu, with false instead of true.
  hud.settings = &BuildSettingsScreen(canvas.gameObject(), [c] {
    if (c) c->OpenSetings(false);
  });
  // Last, so that it is drawn over the panels it moves between.
  Button& menu = IconButton(canvas.gameObject(), "MenuButton", "icon-menu", Style::secondary, 120);
  menu.rectTransform().SetAnchor({1, 1}).SetPivot({1, 1}).SetAnchoredPosition({-28, -28});
  menu.onClick.AddListener([c] {
    if (c) c->MapMenuButton();
  });
  hud.menuButton = &menu;

  // Drawn above the map canvas, this also covers the menu button, which is why the loading panel
  // has a way back of its own.
  Canvas& loading = WidgetFactory::MakeCanvas("LoadingCanvas", 30);
  Loading(loading.gameObject(), controller, hud);
  return hud;
}

// Builds nothing itself: the returned function adds the camera, canvas and card to whatever root
// it is run on, so each run gives a fresh message.
Prefab HalfCompleteMessageTemplate() {
  return [](GameObject& root) {
    Message(root, "Enhorabona!",
            "Has superat totes les proves d'aquest mapa.\nEncara pots aconseguir totes les "
            "estrelles: torna a jugar les proves que no són perfectes!",
            "trophy", "D'acord");
  };
}

Prefab AllCompleteMessageTemplate() {
  return [](GameObject& root) {
    Message(root, "Fantàstic!",
            "Totes les proves són perfectes.\nHas aconseguit totes les estrelles del mapa!", "star",
            "Visca!");
  };
}

}  // namespace camins
