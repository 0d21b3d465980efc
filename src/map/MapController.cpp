// The map's start, its per-frame touch step, the travel rule, the quiz's road there and back, the
// completion messages, the map menu with the settings, and leaving for the main menu.
#include "map/MapController.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "map/LoadingCover.h"
#include "map/MapDragger.h"
#include "map/SubjectScoreManager.h"
#include "quiz/HUD_Game.h"
#include "state/GameMaster.h"

namespace camins {

namespace {
// Runs a map scene from loading to leaving. Start finds the game master and traveller and hands
// over to LoadingData, which polls until content and ground picture are in and then lets InitMap
// place the traveller and open the screen. Update then sorts each gesture into a widget press, a
// marker tap or a map drag, with needRelese and ObjectSelected_ClickedDown carrying that decision
// from frame to frame. The quiz is loaded on top of the map, so markers and flags survive it, and
// ReturningFromQuiz refreshes them before the map is shown again.
const char kQuizScene[] = "Quiz";
const char kMainMenuScene[] = "MainMenu";

// An empty reference is skipped, so callers need not check whether a panel is set or still exists.
void Show(const WeakRef<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

// How far a finger may wander between down and up and still tap, in screen pixels.
constexpr float kTapSlop = 40;

float Distance(Vector2 a, Vector2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

bool Lifted(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Cancelled;
}
}  // namespace

MapController::MapController() {
  // The quiz screen hands control back by this name when the pupil leaves it.
  RegisterMethod("ReturningFromQuiz", [this] { StartCoroutine(ReturningFromQuiz()); });
}

void MapController::Start() {
  SceneManager& scenes = Engine::Current().scenes();
  mapScene = scenes.GetActiveScene() ? scenes.GetActiveScene() : gameObject().scene();
  GameMaster* gm = GameMaster::instance();
  if (!gm) {
    Log::Error("The map " + (mapScene ? mapScene->name() : std::string("?")) +
               " started without a game master; it stays closed");
    // LoadingData never runs on this path, so initMapFlag stays false and Update returns at its
    // first line.
    return;
  }
  master = gm->WeakAs<GameMaster>();
  if (GameObject* p = FindWithTag("Player"))
    if (PlayerController* pc = p->GetComponent<PlayerController>())
      player = pc->WeakAs<PlayerController>();
  if (GameObject* info = infoPanel.Get())
    if (Animator* a = info->GetComponent<Animator>()) animInfoPanel = a->WeakAs<Animator>();
  moduloIndex = gm->activeModulo;
  StartCoroutine(LoadingData());
}

// Runs the download as a routine of the game master and looks for its result once a frame. It ends
// in one of three ways: InitMap opens the map, the game master is gone, or the download stopped
// without content and ShowContentMissing takes over.
Routine MapController::LoadingData() {
  Show(loadingPanel, true);
  GameMaster* gm = master.Get();
  RoutineId download = gm->StartCoroutine(gm->LoadingUrlJson(moduloIndex));
  const double since = Engine::Current().clock().unscaledTime;
  for (;;) {
    // Fetched again after every wait, since the game master may have gone while this routine was
    // suspended.
    gm = master.Get();
    if (!gm) co_return;
    // Tested before the end of the download, so one that finishes with its content in place is not
    // mistaken for a failed one.
    if (gm->QuizPointsLoaded(moduloIndex)) {
      GroundPicture* picture = ground.Get();
      if (picture && !picture->ready()) {
        co_await EndOfFrame();
        // Skips the checks below: the content is in, so a download that has ended must not be
        // reported as missing content while the picture is still on its way.
        continue;
      }
      Show(loadingBackButton, false);
      InitMap();
      co_return;
    }
    // A slow server is waited for, but the pupil need not wait with it.
    if (Engine::Current().clock().unscaledTime - since >= kLoadingPatienceSeconds)
      Show(loadingBackButton, true);
    // The download has ended without content, the packaged default included: waiting longer
    // would leave the pupil in front of the loading panel for ever.
    if (!Engine::Current().scheduler().IsRunning(download)) {
      ShowContentMissing();
      co_return;
    }
    co_await EndOfFrame();
  }
}

void MapController::ShowContentMissing() {
  Log::Error("Module " + std::to_string(moduloIndex) +
             ": no quiz content could be had, neither downloaded nor packaged");
  if (Text* label = loadingText.Get())
    label->text =
        "No s'han pogut carregar les proves d'aquest mapa.\nTorna al menú i prova-ho més tard.";
  Show(loadingBackButton, true);
}

// Hands each marker its quiz and builds a new array indexed by marker id, stored in one go at the
// end. A marker with an id outside 0 to 21, or beyond the module's quizzes, is logged and gets no
// Init and no slot. If two markers share an id, the later one takes the slot.
void MapController::LoadQuizInPoints() {
  GameMaster* gm = master.Get();
  GameObject* parent = parentQuizPoints.Get();
  if (!gm || !parent) return;
  std::shared_ptr<Quizes> content = gm->GetQuizPoints(moduloIndex);
  std::array<WeakRef<QuizPointUI>, kQuizPoints> found;
  for (QuizPointUI* marker : parent->GetComponentsInChildren<QuizPointUI>()) {
    const int id = marker->id;
    if (id < 0 || id >= kQuizPoints || !content ||
        static_cast<std::size_t>(id) >= content->quizes.size()) {
      Log::Error("Quiz point marker " + marker->gameObject().name() + " has ID " +
                 std::to_string(id) + ", for which the module has no quiz");
      continue;
    }
    marker->Init(moduloIndex, content->quizes[static_cast<std::size_t>(id)]);
    found[static_cast<std::size_t>(id)] = marker->WeakAs<QuizPointUI>();
  }
  arrayQuizPointsUI = found;
}

// Gives null for an id out of range as well as for an empty slot, so a saved or negative id can be
// passed in unchecked.
QuizPointUI* MapController::MarkerAt(std::int32_t id) const {
  if (id < 0 || id >= kQuizPoints) return nullptr;
  return arrayQuizPointsUI[static_cast<std::size_t>(id)].Get();
}

void MapController::InitMap() {
  GameMaster* gm = master.Get();
  // Has to come before the saved position is read: MarkerAt finds nothing until the array is
  // filled.
  LoadQuizInPoints();
  if (SubjectScoreManager* board = subjectManager.Get()) board->UpdateAllCompleteQuizes();
  const std::int32_t saved = gm->GetPlayerPosition(moduloIndex);
  QuizPointUI* start = saved < 0 ? firstPoint.Get() : MarkerAt(saved);
  if (saved >= 0 && !start) {
    // A position from another version of the map, or a marker missing from it.
    Log::Error("Saved position " + std::to_string(saved) + " of module " +
               std::to_string(moduloIndex) + " has no quiz point; the traveller starts again");
    start = firstPoint.Get();
  }
  // Stores the start only when it differs from what is saved. With saved = -1, or 30, which has no
  // slot, firstPoint's id is written; with saved = 4 and a marker in slot 4 nothing is.
  if (start && (saved < 0 || MarkerAt(saved) != start))
    gm->SetPlayerPosition(moduloIndex, start->id);
  if (PlayerController* p = player.Get(); p && start) p->SetPosition(*start, false);
  initMapFlag = true;
  BackToMap();
}

void MapController::BackToMap() {
  PlayerController* p = player.Get();
  // A completion message may hide the traveller right now: the offer waits under it.
  if (QuizPointUI* here = p ? p->currentPoint.Get() : nullptr; here && here->state != 2)
    p->gameObject().SendMessage("SetAccesButton", here, true);
  if (Button* b = menuButton.Get()) b->interactable = true;
  Show(loadingPanel, false);
  Show(infoPanel, true);
  Show(settingsPanel, false);
  Show(mapPanel, true);
  // Also ends the dragger's pause and puts the menu button back under mapPanel, so this one call
  // undoes whatever an open menu had changed.
  OpenMapMenu(false);
}

void MapController::Update() {
  if (!initMapFlag || !flagIntroCamera) return;
  PlayerController* p = player.Get();
  MapDragger* drag = dragger.Get();
  // The panel hides during a walk or a drag, but is shown again as soon as the glide back begins,
  // although isDragging is still set then.
  if (Animator* a = animInfoPanel.Get())
    a->SetBool("Visible",
               !(p && p->isTraveling()) && (!drag || !drag->isDragging || drag->isReturning));

  Input& input = Input::Current();
  // Only a frame without fingers clears needRelese, so a gesture that met a widget stays ignored
  // until the last finger is up.
  if (input.touchCount() == 0) {
    ObjectSelected_ClickedDown = nullptr;
    needRelese = false;
    return;
  }
  // While a drag is on the widget test is left out, so sliding across a button does not set
  // needRelese.
  const Touch& first = input.GetTouch(0);
  // The widget test last: it looks through every overlay.
  if (needRelese || (!(drag && drag->isDragging) && input.IsPointerOverWidget(first.fingerId))) {
    needRelese = true;
    return;
  }
  // A marker is tapped when the finger that came down on it is lifted: a second finger (a pinch)
  // or a slide away on the way turns it into no tap at all.
  if (input.touchCount() > 1 || Distance(first.position, tapDownAt_) > kTapSlop)
    ObjectSelected_ClickedDown = nullptr;
  if (QuizPointUI* tapped = ObjectSelected_ClickedDown.Get()) {
    if (Lifted(first.phase)) {
      ObjectSelected_ClickedDown = nullptr;
      Interaction_QuizPointUI(*tapped);
    }
    // A pending tap holds the gesture: the finger cannot start a drag until it has wandered more
    // than 40 pixels.
    return;
  }
  if (Lifted(first.phase) || input.touchCount() > 1) return;
  // Finds a marker only in the frame the touch began. A finger that has just lost its pending tap
  // by sliding therefore gets null here and goes on to the drag switch in the same frame.
  QuizPointUI* under = GetQuizPointUIOnMouse();
  if (under) tapDownAt_ = first.position;
  ObjectSelected_ClickedDown = under ? under->WeakAs<QuizPointUI>() : WeakRef<QuizPointUI>();
  if (!under && draggerInteractable() && drag) drag->isDragging = true;
}

bool MapController::draggerInteractable() const {
  MapDragger* drag = dragger.Get();
  PlayerController* p = player.Get();
  return drag && !drag->isReturning && !drag->isDragging && !(p && p->isTraveling());
}

// The touch is projected onto the plane at each marker's own z, so markers at different depths are
// hit where they are seen. Where two overlap, the lower id wins. MapDragger asks this as well, to
// leave touches on markers alone.
QuizPointUI* MapController::GetQuizPointUIOnMouse() const {
  Input& input = Input::Current();
  if (input.touchCount() == 0 || input.GetTouch(0).phase != TouchPhase::Began) return nullptr;
  const Vector2 at = input.GetTouch(0).position;
  for (const WeakRef<QuizPointUI>& ref : arrayQuizPointsUI) {
    QuizPointUI* marker = ref.Get();
    if (!marker || !marker->collider) continue;
    Vector3 onPlane = GetWorldPositionOnPlane({at.x, at.y, 0}, marker->transform().position().z);
    if (marker->collider->bounds().Contains(onPlane)) return marker;
  }
  return nullptr;
}

Vector3 MapController::GetWorldPositionOnPlane(Vector3 screenPosition, float z) const {
  Camera* cam = Camera::main();
  if (!cam) return Vector3::Zero();
  Ray ray = cam->ScreenPointToRay({screenPosition.x, screenPosition.y});
  // The plane through (0, 0, z) facing along z; a ray parallel to it gives its origin.
  if (std::fabs(ray.direction.z) < 1e-6f) return ray.origin;
  // The distance along the ray at which z is reached. From origin z -15 with direction z 0.5 to
  // the plane z = 0 it is 15 / 0.5 = 30, and -15 + 0.5 × 30 = 0.
  return ray.GetPoint((z - ray.origin.z) / ray.direction.z);
}

void MapController::Interaction_QuizPointUI(QuizPointUI& target) {
  if (!CanGoToQuizPoint(target)) {
    Log::Info("NO PUEDES ACCEDER A ESTE PUNTO");
    return;
  }
  SetPlayerMove(target);
  // Does nothing unless a drag is on; the camera then glides home while the walk goes on.
  if (MapDragger* drag = dragger.Get()) drag->ForceReturnToPlayer();
}

// The current point is refused only while the traveller stands still, and the target of a running
// walk is refused so that a second tap does not start it again. Points in state 1 or 2 can be
// reached from anywhere; others need a path from the current point, so without a current point
// they are refused.
bool MapController::CanGoToQuizPoint(QuizPointUI& toPoint) const {
  PlayerController* p = player.Get();
  if (!p) return false;
  QuizPointUI* current = p->currentPoint.Get();
  if (&toPoint == current && !p->isTraveling()) return false;
  if (&toPoint == p->targetPoint.Get()) return false;
  if (toPoint.state == 1 || toPoint.state == 2) return true;
  return current && current->HavePath(toPoint);
}

void MapController::SetPlayerMove(QuizPointUI& toPoint) {
  // Stored before the walk starts, so a map opened again after leaving mid-walk places the
  // traveller at the destination.
  if (GameMaster* gm = master.Get()) gm->SetPlayerPosition(moduloIndex, toPoint.id);
  if (PlayerController* p = player.Get()) p->Move(toPoint);
}

void MapController::MoveMenuButton(GameObject* under) {
  Button* b = menuButton.Get();
  if (!b || !under) return;
  // Keeping the world position keeps the button's place on the screen; last child, drawn on top.
  b->gameObject().SetParent(under, true);
}

void MapController::SetMenuButtonAction(void (MapController::*action)()) {
  Button* b = menuButton.Get();
  if (!b) return;
  // The old listener must go first, or one press would run both MapMenuButton and CloseSettings.
  // The new one holds the controller weakly, so a press after the controller has gone does
  // nothing.
  b->onClick.RemoveAllListeners();
  WeakRef<MapController> self = WeakAs<MapController>();
  b->onClick.AddListener([self, action] {
    if (MapController* c = self.Get()) (c->*action)();
  });
}

void MapController::OpenMapMenu(bool flag) {
  Show(mapmenu, flag);
  MapDragger* drag = dragger.Get();
  if (flag) {
    if (drag) {
      drag->pause = true;
      // The pause alone is not enough: it stops the dragger's Update, while a glide back runs as a
      // routine of its own and would move the camera under the menu.
      drag->CancelReturn();
    }
    MoveMenuButton(mapmenu.Get());
  } else {
    if (drag) drag->pause = false;
    MoveMenuButton(mapPanel.Get());
  }
}

void MapController::MapMenuButton() {
  GameObject* menu = mapmenu.Get();
  OpenMapMenu(!(menu && menu->activeSelf()));
}

void MapController::OpenSetings(bool flag) {
  Show(settingsPanel, flag);
  if (flag) {
    if (MapDragger* drag = dragger.Get()) {
      drag->pause = true;
      drag->CancelReturn();
    }
    SetMenuButtonAction(&MapController::CloseSettings);
    MoveMenuButton(settingsPanel.Get());
  } else {
    // Closing the settings leads to the map menu rather than the map, so the dragger stays paused.
    // With MapMenuButton restored, the next press closes that menu.
    OpenMapMenu(true);
    SetMenuButtonAction(&MapController::MapMenuButton);
    MoveMenuButton(mapmenu.Get());
  }
}

void MapController::BackToMenu() {
  if (GameMaster* gm = master.Get()) gm->SaveProgress();
  StartCoroutine(LoadMainMenu());
}

Routine MapController::LoadMainMenu() {
  Show(loadingPanel, true);
  SceneManager& scenes = Engine::Current().scenes();
  GameObject* panel = loadingPanel.Get();
  GameObject* canvas = panel ? panel->parent() : nullptr;
  // DontDestroyOnLoad works on root objects, so this route needs the panel's parent to be a root
  // canvas. Otherwise the menu is loaded with the map still in place.
  if (canvas && !canvas->parent() && mapScene && scenes.GetSceneByName(mapScene->name())) {
    // The map goes first, under its loading panel, which stays until the menu is in.
    DontDestroyOnLoad(*canvas);
    scenes.UnloadSceneAsync(mapScene->name());
    // The wait is left to a component on the surviving canvas, because this controller and its
    // routines go with the map scene.
    canvas->AddComponent<LoadingCover>().load =
        scenes.LoadSceneAsync(kMainMenuScene, LoadSceneMode::Single);
    co_return;
  }
  auto load = scenes.LoadSceneAsync(kMainMenuScene, LoadSceneMode::Single);
  while (load->progress < 1) co_await EndOfFrame();
}

void MapController::PlayQuiz(QuizPointUI& pointUI) {
  StartCoroutine(LoadQuiz(pointUI.WeakAs<QuizPointUI>()));
}

Routine MapController::LoadQuiz(WeakRef<QuizPointUI> pointUI) {
  // Additive keeps the map and its markers in memory under the quiz. The marker is held weakly
  // because it has to outlast the wait below.
  auto load = Engine::Current().scenes().LoadSceneAsync(kQuizScene, LoadSceneMode::Additive);
  Show(loadingPanel, true);
  while (load->progress < 1) co_await EndOfFrame();
  Show(mapPanel, false);
  Show(loadingPanel, false);
  QuizPointUI* point = pointUI.Get();
  GameObject* hudObject = FindWithTag("QuizHud");
  HUD_Game* hud = hudObject ? hudObject->GetComponent<HUD_Game>() : nullptr;
  if (!point || !hud) {
    Log::Error("The quiz screen could not be started");
    co_return;
  }
  hud->Recolor(point->quiz.theme);
  hud->StartQuiz(point->quiz, moduloIndex, point->id, mapScene ? mapScene->name() : "");
  // Reached only once the quiz has been started, so a failed start leaves the world drawn.
  DrawMapWorld(false);
}

void MapController::DrawMapWorld(bool drawn) {
  Camera* cam = Camera::main();
  // Returns when the world is already in the wanted state. Without this, a second hide would save
  // the mask 0 and showing the world again would bring back nothing.
  if (!cam || drawn != worldHidden_) return;
  if (drawn) {
    cam->cullingMask = worldCullingMask_;
  } else {
    worldCullingMask_ = cam->cullingMask;
    cam->cullingMask = 0;
  }
  worldHidden_ = !drawn;
}

void MapController::ReturnFromQuiz() {
  StartCoroutine(ReturningFromQuiz());
}

Routine MapController::ReturningFromQuiz() {
  DrawMapWorld(true);
  auto unload = Engine::Current().scenes().UnloadSceneAsync(kQuizScene);
  while (!unload->isDone) co_await EndOfFrame();
  PlayerController* p = player.Get();
  if (QuizPointUI* played = p ? MarkerAt(p->currentQuizPointID()) : nullptr) {
    played->UpdateUIAndPath();
    if (SubjectScoreManager* board = subjectManager.Get())
      board->UpdateCompleteQuizes(played->quiz.theme);
  }
  // Comes after the played marker's update, since this check and BackToMap both read the markers'
  // state.
  CheckPointsStatus();
  BackToMap();
}

// An empty slot or a point in state 0 ends the check, so nothing is shown until all 22 points
// count. With 21 points in state 2 and one in state 1 the half message appears; when the last
// reaches 2, the other follows. If all are in state 2 at the first full check, the half message is
// skipped. The flags keep each message to one showing per controller.
void MapController::CheckPointsStatus() {
  bool allPerfect = true;
  for (const WeakRef<QuizPointUI>& ref : arrayQuizPointsUI) {
    QuizPointUI* marker = ref.Get();
    if (!marker || marker->state == 0) return;
    if (marker->state != 2) allPerfect = false;
  }
  if (allPerfect) {
    if (!allMessageFlag) {
      allMessageFlag = true;
      AllCompleteMessage();
    }
  } else if (!halfMessageFlag) {
    halfMessageFlag = true;
    HalfCompleteMessage();
  }
}

void MapController::HalfCompleteMessage() {
  if (halfCompleteMessage) Instantiate(halfCompleteMessage, nullptr, "HalfCompleteMessage");
}

void MapController::AllCompleteMessage() {
  if (CompleteMessage) Instantiate(CompleteMessage, nullptr, "CompleteMessage");
}

}  // namespace camins
