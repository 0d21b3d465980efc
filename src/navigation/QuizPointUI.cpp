// A marker's state comes from the best score the game master keeps, so it only rises while a map
// is open. Reachability looks at two paths only, the depth-wise and the shortest one.
#include "navigation/QuizPointUI.h"

#include "engine/base/Log.h"
#include "engine/core/Objects.h"
#include "navigation/Graph.h"
#include "navigation/MapModule.h"
#include "navigation/PathDrawer.h"
#include "navigation/QuizPointId.h"
#include "presentation/Recolor.h"
#include "state/GameMaster.h"
#include "state/Settings.h"

namespace camins {

namespace {
// The pass mark when no settings are at hand.
constexpr float kDefaultThreshold = 0.5f;

// Null for a null node as well as for a waypoint without a marker, so callers can pass the result
// of a weak reference unchecked.
QuizPointUI* MarkerOf(const NodeComponent* node) {
  return node ? node->gameObject().GetComponent<QuizPointUI>() : nullptr;
}

void Show(const WeakRef<GameObject>& part, bool shown) {
  if (GameObject* o = part.Get()) o->SetActive(shown);
}
}  // namespace

void QuizPointUI::Awake() {
  if (NodeComponent* own = gameObject().GetComponent<NodeComponent>())
    node = own->WeakAs<NodeComponent>();
  Drawer();
  Master();
  // An ID set before waking wins, which the map builder relies on. Otherwise the name decides:
  // "QuizPointUI (7)" gives 6. With neither, the ID stays negative and both LoadQuiz and UpdateUI
  // log it and look nothing up.
  if (id >= 0) return;
  if (auto fromName = QuizPointIdFromName(gameObject().name()))
    id = *fromName;
  else
    Log::Error("quiz point marker \"" + gameObject().name() +
               "\" has no ID and no number in its name");
}

// A drawer or game master made after the marker is found when first needed.
PathDrawer* QuizPointUI::Drawer() {
  if (!pathDrawer)
    if (PathDrawer* found = FindObjectOfType<PathDrawer>())
      pathDrawer = found->WeakAs<PathDrawer>();
  return pathDrawer.Get();
}

GameMaster* QuizPointUI::Master() {
  if (!master)
    if (GameMaster* gm = GameMaster::instance()) master = gm->WeakAs<GameMaster>();
  return master.Get();
}

// The order matters: Recolor reads the quiz's theme, and UpdateUI reads both the module and the
// number of questions, so both fields are set first. Lines are drawn last, since they depend on
// the state UpdateUI has just found.
void QuizPointUI::Init(std::int32_t moduloIndex, const Quiz& quiz_) {
  modulo = moduloIndex;
  quiz = quiz_;
  Recolor();
  UpdateUI();
  if (state == kNotPassed) return;
  NodeComponent* own = node.Get();
  PathDrawer* drawer = Drawer();
  if (!own || !drawer) return;
  for (const Edge& edge : own->edges) drawer->SetAvaiblePath(edge);
}

void QuizPointUI::Init() {
  LoadQuiz();
  Recolor();
}

// On failure the marker keeps the quiz it had. The module index is stored before the quiz is
// looked up, so it is updated even when the module has no quiz for this ID.
void QuizPointUI::LoadQuiz() {
  MapModule* controller = FindObjectOfType<MapModule>();
  GameMaster* gm = Master();
  if (!controller || !gm) {
    Log::Error("quiz point " + std::to_string(id) + ": no map controller or game master to take " +
               "the quiz from");
    return;
  }
  modulo = controller->MapModuloIndex();
  std::shared_ptr<Quizes> content = gm->GetQuizPoints(modulo);
  if (!content || id < 0 || static_cast<std::size_t>(id) >= content->quizes.size()) {
    Log::Error("quiz point " + std::to_string(id) + ": module " + std::to_string(modulo) +
               " has no quiz for it");
    return;
  }
  quiz = content->quizes[static_cast<std::size_t>(id)];
}

void QuizPointUI::UpdateUI() {
  GameMaster* gm = Master();
  float score = 0;
  // The ranges are checked before the lookup, so GetQuizScore is called only with an ID and module
  // within the game master's counts. Outside them the score stays 0.
  if (gm && id >= 0 && id < gm->mQuizPoints && modulo >= 0 && modulo < gm->modulosCount)
    score = static_cast<float>(gm->GetQuizScore(modulo, id));
  else
    Log::Error("quiz point " + std::to_string(id) + " of module " + std::to_string(modulo) +
               ": no stored score");
  // 0 of 0 questions is not a number and stays not passed; a score over 0 questions is infinite.
  const float ratio = score / static_cast<float>(quiz.numQuestions);
  const float threshold =
      gm && gm->settings ? gm->settings->PercentToCompleteQuizPoint : kDefaultThreshold;
  // Perfect is tested first, so a full score counts as perfect whatever the threshold is. With a
  // threshold of 0.5 and 4 questions, a score of 4 gives 1 and is perfect, 3 gives 0.75 and is
  // passed, 1 gives 0.25 and is not passed. A score above the number of questions is passed, not
  // perfect.
  if (ratio == 1.f)
    state = kPerfect;
  else if (ratio >= threshold)
    state = kPassed;
  else
    state = kNotPassed;
  Show(sphere, state == kNotPassed);
  Show(star, state == kPerfect);
  Show(outerBorder, state == kNotPassed);
  Show(outerBorderComplete, state != kNotPassed);
}

void QuizPointUI::UpdateUIAndPath() {
  // UpdateUI overwrites the state, so the old one is kept to recognise the step from not passed to
  // passed. Going from passed to perfect, or playing again without passing, adds no lines.
  const std::int32_t old = state;
  UpdateUI();
  if (old != kNotPassed || state == kNotPassed) return;
  NodeComponent* own = node.Get();
  PathDrawer* drawer = Drawer();
  if (!own || !drawer) return;
  // Lines towards passed neighbours exist already: those neighbours drew them.
  for (const Edge& edge : own->edges) {
    QuizPointUI* neighbour = MarkerOf(edge.To.Get());
    // A link whose far waypoint is gone or has no marker is skipped too.
    if (neighbour && neighbour->state == kNotPassed) drawer->UpdateNewAvaiblePath(edge);
  }
}

void QuizPointUI::Recolor() {
  SpriteRenderer* circle = sprCircle.Get();
  if (!circle) return;
  // The qualified name is needed: inside this class, plain Recolor means the method.
  camins::Recolor* colouring = FindObjectOfType<camins::Recolor>();
  if (!colouring) {
    Log::Error("quiz point " + std::to_string(id) + ": no subject colouring to take colours from");
    return;
  }
  // The theme is an index into the colouring's subjects. One outside the list leaves the circle in
  // its present colour.
  if (quiz.theme < 0 || static_cast<std::size_t>(quiz.theme) >= colouring->subjects.size()) {
    Log::Error("quiz point " + std::to_string(id) + ": subject " + std::to_string(quiz.theme) +
               " has no colour");
    return;
  }
  circle->color = colouring->GetColor(quiz.theme, 1);
}

bool QuizPointUI::HaveAsNeigthbor(const QuizPointUI& point) const {
  const NodeComponent* own = node.Get();
  const NodeComponent* other = point.node.Get();
  return own && other && own->HasNeighbor(*other);
}

bool QuizPointUI::IsOpen(const std::vector<NodeComponent*>& path) {
  // Both ends are left out: of a path A, B, C, D only B and C are checked. Writing i + 1 < size
  // instead of i < size - 1 keeps an empty path from wrapping the unsigned size round. A waypoint
  // without a marker blocks the path just as a not-passed one does.
  for (std::size_t i = 1; i + 1 < path.size(); ++i) {
    const QuizPointUI* marker = MarkerOf(path[i]);
    if (!marker || marker->state == kNotPassed) return false;
  }
  return true;
}

bool QuizPointUI::HavePathB(QuizPointUI& point) {
  if (!node || !point.node) return false;
  const auto path = Graph::Breadthwise(node.Get(), point.node.Get());
  // Between neighbours there is no waypoint for IsOpen to check, so it would accept any such path.
  // This marker's own state decides instead.
  if (HaveAsNeigthbor(point)) return state != kNotPassed;
  return path && IsOpen(*path);
}

// Tries the depth-wise path first and the shortest one only when that is blocked or absent. If the
// first runs A, B, C, D with B not passed, but the shortest is A, E, D with E passed, the answer
// is still yes.
bool QuizPointUI::HavePath(QuizPointUI& point) {
  if (!node || !point.node) return false;
  const auto path = Graph::Depthwise(node.Get(), point.node.Get());
  if (HaveAsNeigthbor(point)) return state != kNotPassed;
  // The marker itself: a path without intermediate waypoints is open, so the traveller may stop.
  if (path && IsOpen(*path)) return true;
  return HavePathB(point);
}

Vector3 QuizPointUI::PlayerPosition() const {
  if (GameObject* standing = playerPositionTrasform.Get()) return standing->transform().position();
  return transform().position();
}

}  // namespace camins
