// A quiz point marker: its ID and quiz, its waypoint on the same object, whether its quiz is not
// passed, passed or perfect (and the parts that show it), the subject colour of its circle, the
// paths it opens, and whether the traveller may go from here to a not-passed marker.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "engine/drawing/SpriteRenderer.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "navigation/NodeComponent.h"
#include "state/Quiz.h"

namespace camins {

class GameMaster;
class PathDrawer;

class QuizPointUI : public Component {
 public:
  static constexpr std::int32_t kNotPassed = 0;
  static constexpr std::int32_t kPassed = 1;
  static constexpr std::int32_t kPerfect = 2;

  // ---- Set by the scene.
  // The quiz point ID, 0 to 21; a negative value takes it from the object's name.
  std::int32_t id = -1;
  Quiz quiz;                                   // set by Init: element `id` of the module's content
  WeakRef<NodeComponent> node;                 // the waypoint on the same object; taken at creation
  WeakRef<GameObject> sphere;                  // shown only while not passed
  WeakRef<GameObject> star;                    // shown only when perfect
  WeakRef<GameObject> outerBorder;             // shown only while not passed
  WeakRef<GameObject> outerBorderComplete;     // shown when passed or perfect
  WeakRef<GameObject> playerPositionTrasform;  // where the traveller stands here
  WeakRef<Collider> collider;                  // the touch area
  WeakRef<GameMaster> master;                  // taken at creation
  WeakRef<PathDrawer> pathDrawer;              // the scene's one; taken at creation
  std::int32_t state = kNotPassed;             // set by UpdateUI
  std::int32_t modulo = 0;                     // module index of the map; set by Init
  WeakRef<SpriteRenderer> sprCircle;           // takes the subject's letter colour

  // Creation: finds the waypoint, the path drawer and the game master, and the ID when the scene
  // gave none.
  void Awake() override;

  // ---- Called by the map controller.
  // Gives the marker its quiz, recolours it, computes its state and, when passed, draws its lines.
  void Init(std::int32_t moduloIndex, const Quiz& quiz_);
  // Takes the quiz from the map controller's module and recolours, without state or lines.
  void Init();
  // After this marker's quiz was played: a marker just passed grows its lines to the not-passed
  // neighbours.
  void UpdateUIAndPath();
  // May the traveller go from this marker to the not-passed `point`?
  bool HavePath(QuizPointUI& point);

  // ---- The steps of the above, each usable on its own.
  void LoadQuiz();
  // The state from the stored score, and the parts that show it.
  void UpdateUI();
  void Recolor();
  bool HaveAsNeigthbor(const QuizPointUI& point) const;
  // Whether the shortest path to `point` runs through passed markers only; to a neighbour,
  // whether this marker is passed.
  bool HavePathB(QuizPointUI& point);

  // The world position of the standing point; the marker's own when the scene set none.
  Vector3 PlayerPosition() const;

 private:
  PathDrawer* Drawer();
  GameMaster* Master();
  // No intermediate waypoint of the path is a not-passed marker.
  static bool IsOpen(const std::vector<NodeComponent*>& path);
};

}  // namespace camins
