// The subject score board of the map: one row per subject with its dots and star, built when the
// map starts and refreshed for one subject after each quiz.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "navigation/QuizPointUI.h"

namespace camins {

class GameMaster;

// Rows, top to bottom: Llengua, Medi, Castellà, Mates, Anglès. The scene's rows, the subject
// lookup and the quiz-count lookup all follow this one order.
class SubjectScoreManager : public Component {
 public:
  std::vector<std::int32_t> subjectsList;        // per row, the passed quiz points of its subject
  std::vector<WeakRef<GameObject>> scoreLayout;  // set by the scene: per row, its coloured dots
  WeakRef<GameObject> subjectsParent;            // the board's first child: the rows
  std::vector<WeakRef<GameObject>> stars;        // per row, its star
  WeakRef<GameMaster> master;
  std::vector<WeakRef<QuizPointUI>> quizPointUIs;

  void Start() override;

  // ---- Called by the map controller.
  void UpdateAllCompleteQuizes();
  void UpdateCompleteQuizes(std::int32_t theme);

  // The row of a subject; another value is logged and taken as row 0.
  std::int32_t GetIndex(std::int32_t theme) const;
  // Hides a row whose subject has no quiz in the module.
  void CheckQuestions(std::int32_t row);

  // ---- Bound in the scene: the board's animation triggers.
  void Show();
  void Hide();

 private:
  // Counts and shows the passed points and the star of one subject.
  void RefreshRow(std::int32_t theme, std::int32_t row);
  GameObject* Row(std::int32_t row) const;
};

}  // namespace camins
