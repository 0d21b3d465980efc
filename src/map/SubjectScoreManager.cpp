// The board reads the markers' states and the game master's quiz counts; it never hides a star
// or a row again once shown or hidden, so a visit's board only ever grows.
#include "map/SubjectScoreManager.h"

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Objects.h"
#include "map/SubjectUI.h"
#include "state/GameMaster.h"

namespace camins {

namespace {
// Row of each subject number (Mates, Llengua, Medi, Anglès, Castellà).
constexpr std::int32_t kRowOfSubject[kSubjectCount] = {3, 0, 1, 4, 2};
// Subject of each row: the same table read the other way.
constexpr Subject kSubjectOfRow[kSubjectCount] = {
    Subject::Llengua, Subject::Medi, Subject::Castella, Subject::Mates, Subject::Angles};
}  // namespace

// Must run before the Update methods: until subjectsList has its entries, RefreshRow returns at
// once. Each star found is hidden here and comes back only through RefreshRow.
void SubjectScoreManager::Start() {
  GameMaster* gm = GameMaster::instance();
  if (gm) master = gm->WeakAs<GameMaster>();
  subjectsList.assign(gm ? gm->subjectsNames.size() : kSubjectCount, 0);
  quizPointUIs.clear();
  for (QuizPointUI* marker : FindObjectsOfType<QuizPointUI>())
    quizPointUIs.push_back(marker->WeakAs<QuizPointUI>());
  if (gameObject().childCount() == 0) return;
  GameObject* rows = gameObject().GetChild(0);
  subjectsParent = rows->Weak();
  stars.clear();
  for (std::size_t i = 0; i < rows->childCount(); ++i) {
    SubjectUI* row = rows->GetChild(i)->GetComponent<SubjectUI>();
    Image* star = row ? row->star.Get() : nullptr;
    // A row without a star still gets an empty entry, so that the index in stars stays the row
    // number.
    stars.push_back(star ? star->gameObject().Weak() : WeakRef<GameObject>());
    if (star) star->gameObject().SetActive(false);
  }
}

std::int32_t SubjectScoreManager::GetIndex(std::int32_t theme) const {
  if (theme < 0 || theme >= kSubjectCount) {
    Log::Error("Theme incorrecto");
    return 0;
  }
  return kRowOfSubject[theme];
}

// The row is found as the parent of its coloured dots' container; null when the number is out of
// range or the container is gone.
GameObject* SubjectScoreManager::Row(std::int32_t row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= scoreLayout.size()) return nullptr;
  GameObject* dots = scoreLayout[static_cast<std::size_t>(row)].Get();
  return dots ? dots->parent() : nullptr;
}

void SubjectScoreManager::CheckQuestions(std::int32_t row) {
  GameMaster* gm = master.Get();
  if (!gm || row < 0 || row >= kSubjectCount) return;
  // A hidden row is not shown again here, even if the count rises later.
  if (QuizCount(*gm, kSubjectOfRow[row]) < 1)
    if (GameObject* r = Row(row)) r->SetActive(false);
}

// Meant for one call per visit of the map: Init adds a full set of dots each time and removes
// none.
void SubjectScoreManager::UpdateAllCompleteQuizes() {
  for (std::int32_t theme = 0; theme < kSubjectCount; ++theme) {
    const std::int32_t r = GetIndex(theme);
    if (static_cast<std::size_t>(r) < subjectsList.size()) subjectsList[r] = 0;
    CheckQuestions(r);
    if (GameObject* row = Row(r))
      if (SubjectUI* ui = row->GetComponent<SubjectUI>()) ui->Init();
    // Comes after Init, as it switches on dots that Init has just created hidden.
    RefreshRow(theme, r);
  }
}

// Recounts one subject from zero and leaves its existing dots in place, unlike the full update.
void SubjectScoreManager::UpdateCompleteQuizes(std::int32_t theme) {
  const std::int32_t r = GetIndex(theme);
  if (static_cast<std::size_t>(r) < subjectsList.size()) subjectsList[r] = 0;
  RefreshRow(theme, r);
}

// Adds to subjectsList[r] rather than setting it, so the caller must zero that entry first. A
// marker's state of 1 or more counts as passed, and only 2 as perfect: states 2, 1 and 0 give a
// count of 2, light the first two dots and leave the star as it was.
void SubjectScoreManager::RefreshRow(std::int32_t theme, std::int32_t r) {
  if (static_cast<std::size_t>(r) >= subjectsList.size()) return;
  bool allPerfect = true;
  for (const WeakRef<QuizPointUI>& ref : quizPointUIs) {
    QuizPointUI* marker = ref.Get();
    if (!marker || marker->quiz.theme != theme) continue;
    if (marker->state >= 1) ++subjectsList[r];
    if (marker->state != 2) allPerfect = false;
  }
  if (GameObject* dots = static_cast<std::size_t>(r) < scoreLayout.size()
                             ? scoreLayout[static_cast<std::size_t>(r)].Get()
                             : nullptr)
    for (std::size_t i = 0; i < dots->childCount(); ++i)
      dots->GetChild(i)->SetActive(static_cast<std::int32_t>(i) < subjectsList[r]);
  if (allPerfect && static_cast<std::size_t>(r) < stars.size())
    if (GameObject* star = stars[static_cast<std::size_t>(r)].Get()) star->SetActive(true);
}

// Only sets the trigger; a ShowHideSlide on this same object would consume it and do the moving.
void SubjectScoreManager::Show() {
  if (Animator* a = gameObject().GetComponent<Animator>()) a->SetTrigger("Show");
}

void SubjectScoreManager::Hide() {
  if (Animator* a = gameObject().GetComponent<Animator>()) a->SetTrigger("Hide");
}

}  // namespace camins
