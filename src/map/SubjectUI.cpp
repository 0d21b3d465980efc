// A row's dots are made once per visit of the map; the coloured ones take the subject's letter
// colour and stay hidden until the board shows as many as the subject has passed points.
#include "map/SubjectUI.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "presentation/Recolor.h"
#include "state/GameMaster.h"

namespace camins {

int QuizCount(const GameMaster& master, Subject subject) {
  switch (subject) {
    case Subject::Mates:
      return master.questionNumMates;
    case Subject::Llengua:
      return master.questionNumLlengua;
    case Subject::Medi:
      return master.questionNumMedi;
    case Subject::Angles:
      return master.questionNumAngles;
    case Subject::Castella:
      return master.questionNumCastella;
  }
  return 0;
}

void SubjectUI::Start() {
  GameMaster* gm = GameMaster::instance();
  if (!gm) return;
  master = gm->WeakAs<GameMaster>();
  if (gm->recolor) recolor = gm->recolor->WeakAs<Recolor>();
}

void SubjectUI::Init() {
  // A row hidden before its first frame has not started yet.
  if (!master) Start();
  GameMaster* gm = master.Get();
  InstanceScorePoints(gm ? QuizCount(*gm, subject) : 0);
}

void SubjectUI::InstanceScorePoints(int pointsNum) {
  GameObject* grey = layoutGreyScore.Get();
  GameObject* colour = layoutColorScore.Get();
  const Recolor* colours = recolor.Get();
  for (int i = 0; i < pointsNum; ++i) {
    if (grey && greyScorePrefab) Instantiate(greyScorePrefab, grey);
    if (colour && colorScorePrefab) {
      GameObject& dot = Instantiate(colorScorePrefab, colour);
      dot.SetActive(false);
      if (Image* img = dot.GetComponent<Image>(); img && colours)
        img->color = colours->GetColor(static_cast<std::int32_t>(subject), 0);
    }
  }
  scores.clear();
  if (grey)
    for (Image* img : grey->GetComponentsInChildren<Image>())
      scores.push_back(img->WeakAs<Image>());

  bool others = false;
  if (GameMaster* gm = master.Get())
    for (int s = 0; s < kSubjectCount; ++s)
      if (static_cast<Subject>(s) != subject && QuizCount(*gm, static_cast<Subject>(s)) >= 1)
        others = true;
  const Vector2 size{others ? kNarrowRow : kWideRow, 30};
  for (GameObject* layout : {grey, colour})
    if (layout) {
      RectTransform& rt = RectTransform::Of(*layout);
      rt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
      rt.SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
    }
}

void SubjectUI::UpdateScore(float percent) {
  // Halves go to the even neighbour, as the default rounding mode does.
  const float n = std::nearbyint(percent * 5);
  for (std::size_t i = 0; i < scores.size(); ++i) {
    Image* img = scores[i].Get();
    if (!img) continue;
    if (static_cast<float>(i) < n) {
      img->transform().SetLocalScale(Vector3::One());
      img->color = Color(1, 0.92156863f, 0.015686275f, 1);
    } else {
      img->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
      img->color = Color(0.5f, 0.5f, 0.5f, 1);
    }
  }
  if (Image* s = star.Get()) s->SetEnabled(n == 5);
}

}  // namespace camins
