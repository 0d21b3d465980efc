// The controller of a module's map scene: starts the map once its content has arrived, turns taps
// into walks of the traveller under the travel rule, loads the quiz over the map and brings the
// map up to date afterwards, shows the completion messages, and leaves for the main menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "navigation/GroundPicture.h"
#include "navigation/MapModule.h"
#include "navigation/PlayerController.h"
#include "navigation/QuizPointUI.h"

namespace camins {

class GameMaster;
class MapDragger;
class Scene;
class SubjectScoreManager;

class MapController : public Component, public MapModule {
 public:
  static constexpr int kQuizPoints = 22;
  // Seconds of loading after which the loading panel offers the way back to the menu.
  static constexpr double kLoadingPatienceSeconds = 5;

  // ---- Fields, "scene" ones set by the scene builder, the others at start or run time.
  std::int32_t moduloIndex = 0;
  WeakRef<GameObject> CamTarget;  // scene: what the follow camera follows
  WeakRef<GameMaster> master;
  Scene* mapScene = nullptr;  // the scene active at start; its name goes to the quiz screen
  bool flagIntroCamera = false;
  WeakRef<GameObject> mapPanel;       // scene
  WeakRef<GameObject> infoPanel;      // scene: animation bool "Visible"
  WeakRef<GameObject> settingsPanel;  // scene
  WeakRef<GameObject> loadingPanel;   // scene
  WeakRef<GroundPicture> ground;      // scene: the map opens once its picture is in
  WeakRef<GameObject> mapmenu;        // scene
  WeakRef<Button> menuButton;         // scene
  WeakRef<QuizPointUI> ObjectSelected_ClickedDown;
  bool needRelese = false;
  WeakRef<MapDragger> dragger;  // scene
  bool initMapFlag = false;
  WeakRef<PlayerController> player;
  Prefab halfCompleteMessage;            // scene: every quiz point passed
  Prefab CompleteMessage;                // scene: every quiz point perfect
  WeakRef<GameObject> parentQuizPoints;  // scene
  std::array<WeakRef<QuizPointUI>, kQuizPoints> arrayQuizPointsUI;
  WeakRef<QuizPointUI> firstPoint;              // scene
  WeakRef<SubjectScoreManager> subjectManager;  // scene
  WeakRef<Animator> animInfoPanel;
  bool halfMessageFlag = false;
  bool allMessageFlag = false;

  // Scene: what the loading panel says, and its way back, when no content can be had at all.
  WeakRef<Text> loadingText;
  WeakRef<GameObject> loadingBackButton;

  MapController();

  // Before the dragger, which takes its drag anchor in the frame this step switches it on.
  int ExecutionOrder() const override { return -100; }
  void Start() override;
  void Update() override;
  std::int32_t MapModuloIndex() const override { return moduloIndex; }

  // ---- Map start and the normal map screen.
  void InitMap();
  void LoadQuizInPoints();
  void BackToMap();

  // ---- Touches and the travel rule.
  bool draggerInteractable() const;
  // The marker under the first touch, only in the frame that touch began.
  QuizPointUI* GetQuizPointUIOnMouse() const;
  Vector3 GetWorldPositionOnPlane(Vector3 screenPosition, float z) const;
  void Interaction_QuizPointUI(QuizPointUI& target);
  bool CanGoToQuizPoint(QuizPointUI& toPoint) const;
  void SetPlayerMove(QuizPointUI& toPoint);

  // ---- Menu, settings, leaving.
  void OpenMapMenu(bool flag);
  void MapMenuButton();
  void OpenSetings(bool flag);
  void BackToMenu();

  // ---- The quiz and its return.
  void PlayQuiz(QuizPointUI& pointUI);
  void ReturnFromQuiz();
  void CheckPointsStatus();
  void HalfCompleteMessage();
  void AllCompleteMessage();

  // ---- Routines.
  Routine LoadingData();
  Routine LoadQuiz(WeakRef<QuizPointUI> pointUI);
  Routine ReturningFromQuiz();
  Routine LoadMainMenu();

 private:
  // Moves the menu button under another panel, keeping its place on the screen.
  void MoveMenuButton(GameObject* under);
  void SetMenuButtonAction(void (MapController::*action)());
  // The menu button's action while the settings are open.
  void CloseSettings() { OpenSetings(false); }
  // The map's content cannot be had: the loading panel says so and offers the way back.
  void ShowContentMissing();
  QuizPointUI* MarkerAt(std::int32_t id) const;
  // The quiz screen covers the whole map: while it is open the map's camera draws nothing of the
  // world, which would cost the frame its time for pixels nobody sees.
  void DrawMapWorld(bool drawn);

  std::uint32_t worldCullingMask_ = ~0u;
  bool worldHidden_ = false;
  Vector2 tapDownAt_;  // where the finger of a pending marker tap came down
};

}  // namespace camins
