// One row of the subject score board: a grey dot per quiz of the subject in the module, a
// coloured dot over it per passed quiz point, and a star when every one is perfect.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Image.h"
#include "state/Subject.h"

namespace camins {

class GameMaster;
class Recolor;

class SubjectUI : public Component {
 public:
  using Subject = camins::Subject;

  // ---- Set by the scene.
  Subject subject = Subject::Mates;
  WeakRef<Image> star;
  WeakRef<GameObject> layoutGreyScore;   // one grey dot per quiz of the subject
  WeakRef<GameObject> layoutColorScore;  // one coloured dot per quiz, shown per passed point
  // ---- Run time.
  std::vector<WeakRef<Image>> scores;  // the grey dots' images, in hierarchy order
  WeakRef<GameMaster> master;
  WeakRef<Recolor> recolor;
  // ---- Set by the scene.
  Prefab greyScorePrefab;
  Prefab colorScorePrefab;

  void Start() override;

  // Creates the row's dots, one per quiz of its subject.
  void Init();
  void InstanceScorePoints(int pointsNum);
  // Lights the first dots for a score from 0 to 1 (× 5, halves to even); 5 lit show the star.
  void UpdateScore(float percent);

  static constexpr float kWideRow = 700;    // the only subject of the module
  static constexpr float kNarrowRow = 150;  // one of several
};

// How many quizzes of a subject the module's content has, as content loading counted them.
int QuizCount(const GameMaster& master, Subject subject);

}  // namespace camins
