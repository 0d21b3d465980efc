// The question strip of HUD_Game: numbered frames in a row that slides one step left for every
// new question, enlarges the current frame and marks each judged one right or wrong.
#include "engine/animation/Tweens.h"
#include "engine/core/GameObject.h"
#include "quiz/HUD_Game.h"

namespace camins {

namespace {
// Shared by the slide and the scaling, so a frame reaches its new size just as the strip comes to
// rest.
constexpr float kMoveSeconds = 0.7f;
constexpr Vector3 kCurrentScale{1.5f, 1.5f, 1};
constexpr Vector3 kNormalScale{1, 1, 1};
}  // namespace

// Can run again for another set of questions: the old frames are destroyed and the strip goes back
// to its starting place. A count of 0 leaves it empty.
void HUD_Game::BuildQuestionFrames(std::int32_t count) {
  if (!parentFrameQuestion) return;
  GameObject& strip = parentFrameQuestion->gameObject();
  // A slide still under way would keep writing the strip's position after the reset below, so it
  // is ended first.
  Engine::Current().tweens().KillAll(strip.life());
  strip.transform().SetLocalPosition(initialPosParentFrameQuestion);
  for (QuestionFrame* f : questionFrames)
    if (f) Destroy(f->gameObject());
  questionFrames.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    GameObject& frame =
        Instantiate(prefabFrameQuestion, &strip, "QuestionFrame_" + std::to_string(i));
    frame.transform().SetPosition({0, 0, 0});
    frame.transform().SetRotation(Quaternion::Identity());
    RectTransform::Of(frame);
    // Frame 0 starts one step to the right, so the first slide brings it to the strip's starting
    // place: with a distance of 200 it stands at 200 and the strip then moves by -200.
    frame.transform().SetLocalPosition({distanceBetweenQuestionFrames * float(i + 1), 0, 0});
    QuestionFrame* qf = frame.GetComponent<QuestionFrame>();
    if (!qf) continue;
    questionFrames.push_back(qf);
    if (qf->number) qf->number->text = std::to_string(i + 1);
  }
}

void HUD_Game::MoveQuestionFrames() {
  if (!parentFrameQuestion) return;
  Transform& strip = parentFrameQuestion->transform();
  TweenLocalMoveAxis(strip, Axis::X, strip.localPosition().x - distanceBetweenQuestionFrames,
                     kMoveSeconds, Ease::InOutSine);
  // A negative questionNum becomes a huge index here, so both range checks below fail and only the
  // strip moves.
  const std::size_t q = static_cast<std::size_t>(questionNum);
  if (q < questionFrames.size() && questionFrames[q]->background)
    TweenScale(questionFrames[q]->background->transform(), kCurrentScale, kMoveSeconds);
  if (q != 0 && q - 1 < questionFrames.size()) {
    QuestionFrame* past = questionFrames[q - 1];
    if (past->background) TweenScale(past->background->transform(), kNormalScale, kMoveSeconds);
    if (past->stateRect) TweenScale(past->stateRect->transform(), kNormalScale, kMoveSeconds);
  }
}

void HUD_Game::MarkQuestionFrames() {
  if (questionNum < 0) return;
  const std::size_t q = static_cast<std::size_t>(questionNum);
  if (q >= questionFrames.size()) return;
  QuestionFrame* frame = questionFrames[q];
  if (frame->state) frame->state->SetActive(true);
  frame->SetIcon(lastAnswerFlag);
}

}  // namespace camins
