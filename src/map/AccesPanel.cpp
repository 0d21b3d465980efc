// The bubble's colour is the subject's letter colour; its label elides "de" before the capital
// vowels that Catalan elides before (the list is compared exactly, accents included).
#include "map/AccesPanel.h"

#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/core/Objects.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "map/BubblePlacement.h"
#include "map/MapController.h"
#include "presentation/Recolor.h"
#include "state/GameMaster.h"

namespace camins {

namespace {
constexpr float kBelowGap = 0.8f;  // world units from the traveller's feet to a bubble below
constexpr float kTailInset = 18;   // layout units from the bubble's edge to its tail
}  // namespace

AccesPanel::AccesPanel() {
  RegisterMethod<QuizPointUI*>("SetAccesButton", [this](QuizPointUI* p) { SetAccesButton(p); });
  RegisterMethod("Hide", [this] { Hide(); });
}

// SetAccesButton() calls this again while `master` is empty, so it must stay harmless to repeat:
// it only looks the references up anew.
void AccesPanel::Start() {
  if (GameMaster* gm = GameMaster::instance()) master = gm->WeakAs<GameMaster>();
  if (MapController* c = FindObjectOfType<MapController>(true))
    mapController = c->WeakAs<MapController>();
  if (Canvas* own = gameObject().GetComponent<Canvas>()) own->SetWorldCamera(Camera::main());
}

std::string AccesPanel::Label(const std::string& subjectName) {
  // The ten capitals, each a whole UTF-8 character.
  static const char* const kElided[] = {"A", "À", "E", "È", "É", "Í", "O", "Ò", "Ó", "Ú"};
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The entries are strings because an accented capital takes more than one byte.
  for (const char* v : kElided)
    if (subjectName.rfind(v, 0) == 0) return "Prova \nd'" + subjectName;
  return "Prova \nde " + subjectName;
}

// Fills the bubble for `point` and shows it; the placement comes last, once the bubble is active.
// Pressing play disables the button, so it is enabled again here for each new offer. Without a
// recolor table the button stays white.
void AccesPanel::SetAccesButton(QuizPointUI* point) {
  if (!point) return;
  if (RectTransform* bubble = bafarada.Get()) bubble->gameObject().SetActive(true);
  Button* button = accesButton.Get();
  if (button) button->interactable = true;
  currentPoint = point->WeakAs<QuizPointUI>();

  if (!master) Start();
  GameMaster* gm = master.Get();
  Color c = Color::White();
  if (gm && gm->recolor) c = gm->recolor->GetColor(point->quiz.theme, 0);
  if (button)
    if (Image* own = button->gameObject().GetComponent<Image>()) own->color = c;
  if (Text* label = text.Get()) label->text = Label(point->quiz.subjectName);
  if (button)
    if (Graphic* tinted = button->targetGraphic.Get()) tinted->color = c;
  KeepClearOfMarkers(*point);
}

// Sets the whole layout from its arguments, so KeepClearOfMarkers() can call it repeatedly to try
// places out.
void AccesPanel::Arrange(bool below, float shift) {
  RectTransform* bubble = bafarada.Get();
  GameObject* panel = bubble ? bubble->gameObject().Find("Panel") : nullptr;
  GameObject* tail = bubble ? bubble->gameObject().Find("Tail") : nullptr;
  if (!panel || !tail) return;
  Transform& root = gameObject().transform();
  // The scene's position is taken once, before the first move; taken later, it could be the place
  // below and the bubble would never return above.
  if (!homeKnown_) {
    homeKnown_ = true;
    home_ = root.localPosition();
  }
  // Half the bubble's height in the parent's units: a height of 200 at scale 0.01 gives 1, so the
  // centre goes to -1.8 and the top edge to -0.8.
  const float half = bubble->rect().height * 0.5f * root.localScale().y;
  // Below, the bubble's top comes just under the point the traveller stands on.
  root.SetLocalPosition(below ? Vector3{home_.x, -half - kBelowGap, home_.z} : home_);
  // The panel holds to the edge away from the traveller and the tail to the opposite one, flipped
  // when below so that it points up. Only the panel takes `shift`.
  const float edge = below ? 0.f : 1.f;
  RectTransform::Of(*panel).SetAnchor({0.5f, edge}).SetPivot({0.5f, edge});
  RectTransform::Of(*panel).SetAnchoredPosition({shift, 0});
  RectTransform& t = RectTransform::Of(*tail);
  const float tailHalf = t.rect().height * 0.5f;
  t.SetAnchor({0.5f, 1 - edge}).SetPivot({0.5f, 0.5f});
  t.SetAnchoredPosition({0, below ? -(kTailInset + tailHalf) : kTailInset + tailHalf});
  tail->transform().SetLocalScale({1, below ? -1.f : 1.f, 1});
}

// Tries the bubble above, then below, and keeps the place that covers the least marker area. The
// marker being offered is left out, as are those whose collider is missing or disabled.
void AccesPanel::KeepClearOfMarkers(const QuizPointUI& here) {
  RectTransform* bubble = bafarada.Get();
  GameObject* panel = bubble ? bubble->gameObject().Find("Panel") : nullptr;
  if (!panel) return;
  std::vector<Rect> markers;
  for (QuizPointUI* m : FindObjectsOfType<QuizPointUI>()) {
    if (m == &here || !m->collider || !m->collider->enabled()) continue;
    Bounds b = m->collider->bounds();
    markers.push_back(Rect::MinMax({b.min().x, b.min().y}, {b.max().x, b.max().y}));
  }
  bool bestBelow = false;
  float bestShift = 0, bestCovered = -1;
  for (bool below : {false, true}) {
    // Measured unshifted, since ShiftClearOf() adds its shifts to this rectangle.
    Arrange(below, 0);
    RectTransform& r = RectTransform::Of(*panel);
    const auto c = r.GetWorldCorners();
    const Rect world = Rect::MinMax({std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y)},
                                    {std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)});
    const float width = r.rect().width;
    if (width <= 0) return;
    float covered = 0;
    // World width over layout width gives world units per layout unit: 4.6 over 460 is 0.01.
    float shift = BubblePlacement::ShiftClearOf(world, world.width / width, markers, &covered);
    // The strict comparison leaves a tie with the place above, which is tried first.
    if (bestCovered < 0 || covered < bestCovered) {
      bestBelow = below;
      bestShift = shift;
      bestCovered = covered;
    }
    if (covered == 0) break;
  }
  // The trials moved the real bubble, so the winner has to be applied again.
  Arrange(bestBelow, bestShift);
}

void AccesPanel::Hide() {
  if (RectTransform* bubble = bafarada.Get()) bubble->gameObject().SetActive(false);
}

// The button goes dead before the load starts, so a second press cannot start another. The routine
// is started on the map controller, not on this panel, whose bubble has just been hidden.
void AccesPanel::PlayQuizPoint() {
  if (Button* button = accesButton.Get()) button->interactable = false;
  Hide();
  MapController* c = mapController.Get();
  QuizPointUI* point = currentPoint.Get();
  if (c && point) c->StartCoroutine(c->LoadQuiz(point->WeakAs<QuizPointUI>()));
}

}  // namespace camins
