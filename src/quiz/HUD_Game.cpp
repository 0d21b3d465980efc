// The quiz flow of HUD_Game: start, drawing and laying out questions, countdown, judging,
// results, repeat and leaving. The strip and the media downloads are in their own files.
#include "quiz/HUD_Game.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomGenerator.h"
#include "engine/drawing/Pictures.h"
#include "engine/text/TextJitter.h"
#include "engine/ui/Button.h"
#include "presentation/PreserveAspectUI.h"
#include "presentation/Recolor.h"
#include "presentation/SoundManager.h"
#include "presentation/TextFit.h"
#include "quiz/QuizCharacter.h"
#include "state/GameMaster.h"
#include "state/PupilSession.h"
#include "state/Settings.h"

namespace camins {

namespace {

constexpr Color kTimeColor{0, 0, 0, 1};
constexpr float kTimeFontSize = 33;
constexpr float kTimingOutFontSize = 40;
constexpr float kJitterStrength = 5;
constexpr std::int32_t kTimingOutSeconds = 9;
constexpr std::size_t kMaxWrongShown = 3;
constexpr float kSpeakerGap = 24;  // between a title's last letter and the speaker

void Show(GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

void SetLocalX(Component* c, float x) {
  if (!c) return;
  Transform& t = c->transform();
  Vector3 p = t.localPosition();
  t.SetLocalPosition({x, p.y, p.z});
}

// A control's nth image widget, the control itself searched first, then its children.
Image* NthImage(GameObject* control, std::size_t n) {
  if (!control) return nullptr;
  auto images = control->GetComponentsInChildren<Image>(true);
  return n < images.size() ? images[n] : nullptr;
}

Button* ButtonOf(GameObject* control) {
  return control ? control->GetComponentInChildren<Button>(true) : nullptr;
}

void SetInteractable(GameObject* control, bool on) {
  if (Button* b = ButtonOf(control)) b->interactable = on;
}

}  // namespace

void HUD_Game::Awake() {
  gameMaster = GameMaster::instance();
  if (parentFrameQuestion) {
    parentFrameQuestion->Sync();
    initialPosParentFrameQuestion = parentFrameQuestion->transform().localPosition();
  }
}

Settings* HUD_Game::settings() const {
  return gameMaster ? gameMaster->settings : nullptr;
}

void HUD_Game::ShowScore(Text* label) const {
  if (label)
    label->text = std::to_string(numCorrectAnswers) + "/" + std::to_string(quiz.numQuestions);
}

Button* HUD_Game::SoundButton() const {
  return ButtonOf(questionSound);
}

std::string HUD_Game::Where(const Questions& q) const {
  return "Quiz '" + quiz.title + "', question '" + q.title + "'";
}

void HUD_Game::Recolor(std::int32_t subject) {
  gameObject().SetActive(true);
  Show(questionObj, true);
  Show(resultsObj, true);
  if (gameMaster && gameMaster->recolor) gameMaster->recolor->SetSubject(subject);
}

void HUD_Game::StartQuiz(const Quiz& quiz_, std::int32_t modulo_, std::int32_t pointID_,
                         const std::string& mapSceneName) {
  quiz = quiz_;
  modulo = modulo_;
  pointID = pointID_;
  returnScene = mapSceneName;

  if (characterContainer && characterContainer->gameObject().childCount() == 0 && gameMaster) {
    const std::string& character = gameMaster->GetQuizCharacter(modulo);
    Instantiate(QuizCharacterTemplate(character), &characterContainer->gameObject(), "Character");
    if (backgroundPanel)
      backgroundPanel->SetImage(Pictures::Load(gameMaster->GetQuizBackground(modulo)));
  }
  if (subjectText) subjectText->text = quiz.subjectName;

  Show(backToMapButton, true);
  Show(panelConfirmBackToMap, false);

  numCorrectAnswers = 0;
  outcomes_.clear();
  startedAt_ = std::chrono::steady_clock::now();
  ShowScore(correctAnswerText);

  Show(questionObj, true);
  Show(resultsObj, false);
  for (GameObject* o : textAnswersObj) Show(o, false);
  for (GameObject* o : imgAnswersObj) Show(o, false);

  // A play never asks more than its pool holds, and a count far beyond it must not build a strip
  // of millions of frames.
  BuildQuestionFrames(static_cast<std::int32_t>(
      std::min<std::int64_t>(quiz.numQuestions, static_cast<std::int64_t>(quiz.questions.size()))));
  if (timeAndScoreAnim) timeAndScoreAnim->SetTrigger("Appear");

  // A fresh pool: the undrawn questions of an earlier play must not be asked twice.
  questionList = quiz.questions;

  questionNum = -1;
  StartCoroutine(WaitForNextQuestion(0));
}

Routine HUD_Game::WaitForNextQuestion(float secs) {
  MarkQuestionFrames();
  co_await Seconds(secs);
  NextQuestion();
}

void HUD_Game::NextQuestion() {
  if (questionNum >= quiz.numQuestions - 1) {
    ShowResults();
    return;
  }
  if (questionList.empty()) {
    Log::Error("Quiz '" + quiz.title + "': the pool has no question left for question " +
               std::to_string(questionNum + 2) + " of " + std::to_string(quiz.numQuestions) +
               "; the play ends here");
    ShowResults();
    return;
  }
  questionNum += 1;
  MoveQuestionFrames();
  LoadQuestion();
}

void HUD_Game::SetTimeLabelNormal() {
  if (!timeText) return;
  timeText->color = kTimeColor;
  timeText->fontSize = kTimeFontSize;
  if (auto* jitter = timeText->gameObject().GetComponent<TextJitter>()) jitter->strength = 0;
}

void HUD_Game::LoadQuestion() {
  ++shownQuestion_;

  // 1. Draw the question from the pool.
  int i = Random::Range(0, static_cast<int>(questionList.size()));
  actualQuestion = questionList[static_cast<std::size_t>(i)];
  questionList.erase(questionList.begin() + i);
  const Questions& q = actualQuestion;

  // 2–3. The time label.
  SetTimeLabelNormal();
  // A negative time, like 0, sets no limit: it must not judge the question before it is read.
  if (q.timer > 0) {
    if (timeText) timeText->text = std::to_string(q.timer) + "s";
    counter = StartCoroutine(Countdown(q.timer));
  } else if (timeText) {
    timeText->text = "∞";
  }

  // 4–5. A clean slate.
  displayAnswers.clear();
  wrongAnswers.clear();
  ResetAnswers();
  Show(questionImageObj, false);
  if (questionText) {
    questionText->SetEnabled(false);
    // A sound-only question places its control from this label's width: an old text must not count.
    questionText->text.clear();
  }
  Show(questionSound, false);

  // 6. Picture. One that cannot be had, even right away, leaves a text question.
  questionHasPicture_ = !q.image.empty();
  if (questionHasPicture_) {
    Show(questionImageObj, true);
    StartCoroutine(GetImage(q.image, questionImage));
  }

  // 8. Sound.
  const bool hasSound = !q.audio.empty();
  if (hasSound) {
    Show(questionSound, true);
    if (Button* b = SoundButton())
      if (auto* img = b->gameObject().GetComponent<Image>())
        img->SetEnabled(!settings() || settings()->repeatSound);
    // After the control is shown: an address refused at once hides it for good.
    StartCoroutine(GetSound(q.audio, questionAudio));
  }

  // 9. Right and wrong answers, in content order; a question without a right one has none.
  rightAnswer = Answers();
  bool hasRight = false;
  for (const Answers& a : q.answers) {
    if (a.correct == 1) {
      rightAnswer = a;
      hasRight = true;
    } else {
      wrongAnswers.push_back(a);
    }
  }
  if (!hasRight) Log::Error(Where(q) + ": no answer is marked right");

  // 10–11. Wrong answers drawn at random, at most three.
  for (int n = 0; n < q.numAnswers - 1; ++n) {
    if (wrongAnswers.empty()) {
      Log::Error(Where(q) + ": too few wrong answers, " + std::to_string(displayAnswers.size()) +
                 " of " + std::to_string(q.numAnswers - 1) + " offered");
      break;
    }
    int j = Random::Range(0, static_cast<int>(wrongAnswers.size()));
    displayAnswers.push_back(wrongAnswers[static_cast<std::size_t>(j)]);
    wrongAnswers.erase(wrongAnswers.begin() + j);
  }
  if (displayAnswers.size() > kMaxWrongShown) displayAnswers.resize(kMaxWrongShown);

  // 12. The right answer at any position, both ends included.
  if (hasRight) {
    int k = Random::Range(0, static_cast<int>(displayAnswers.size()) + 1);
    displayAnswers.insert(displayAnswers.begin() + k, rightAnswer);
  }
  const std::size_t offered = displayAnswers.size();

  // 13. The answers by their type, then the title and the speaker around them.
  if (q.answerType == 1) {
    for (std::size_t p = 0; p < offered && p < imgAnswersObj.size(); ++p) {
      Show(imgAnswersObj[p], true);
      StartCoroutine(GetImage(displayAnswers[p].image, NthImage(imgAnswersObj[p], 0)));
    }
  } else if (q.answerType == 0) {
    for (std::size_t p = 0; p < offered && p < textAnswersObj.size(); ++p) {
      Show(textAnswersObj[p], true);
      if (Text* label = textAnswersObj[p]->GetComponentInChildren<Text>(true))
        TextFit::Set(label, displayAnswers[p].text);
    }
  } else {
    Log::Error("Invalid answer type");
  }
  LayOutQuestion();
}

void HUD_Game::DropQuestionPicture() {
  questionHasPicture_ = false;
  Show(questionImageObj, false);
  LayOutQuestion();
}

void HUD_Game::LayOutQuestion() {
  const Questions& q = actualQuestion;
  const bool hasPicture = questionHasPicture_;
  const bool hasSound = questionSound && questionSound->activeSelf();
  if (!titleHome_) {
    // The scene's layout, before any question narrows the titles.
    titleHome_ = true;
    if (questionText) titleWidth_ = questionText->rectTransform().sizeDelta().x;
    if (questionImgText) {
      imgTitleWidth_ = questionImgText->rectTransform().sizeDelta().x;
      imgTitleX_ = questionImgText->rectTransform().anchoredPosition().x;
    }
  }
  // With a speaker the title gives up room on its right for it, so it is never drawn over.
  const float room = hasSound && !q.title.empty() ? SpeakerRoom() : 0;
  if (questionText) {
    RectTransform& r = questionText->rectTransform();
    r.SetSizeDelta({titleWidth_ - room, r.sizeDelta().y});
  }
  if (questionImgText) {
    RectTransform& r = questionImgText->rectTransform();
    r.SetSizeDelta({imgTitleWidth_ - room, r.sizeDelta().y});
    r.SetAnchoredPosition({imgTitleX_ - room * 0.5f, r.anchoredPosition().y});
  }

  // 7. The title: beside the picture, or centred above the answers.
  if (questionImgText) questionImgText->SetEnabled(hasPicture && !q.title.empty());
  if (questionText) questionText->SetEnabled(!hasPicture && !q.title.empty());
  if (hasPicture) {
    if (questionImgText && !q.title.empty()) TextFit::Set(questionImgText, q.title);
    if (questionText) questionText->alignment = TextAnchor::MiddleLeft;
  } else if (questionText) {
    questionText->alignment = TextAnchor::MiddleCenter;
    if (!q.title.empty()) TextFit::Set(questionText, q.title);
  }
  SetLocalX(answersObj, hasPicture ? 225 : 0);

  const std::size_t offered = displayAnswers.size();
  float titleY = -100;
  if (q.answerType == 0) {
    const bool hasTitle = !q.title.empty();
    if (hasTitle && offered < 4 && !hasPicture) {
      titleY = -140;
      if (answerLayout) answerLayout->constraintCount = 1;
    } else {
      if (answerLayout) answerLayout->constraintCount = offered >= 3 ? 2 : 1;
      titleY = offered == 4 ? -100.f : -140.f;
    }
  }
  if (questionText) questionText->rectTransform().SetAnchoredPosition({-room * 0.5f, titleY});
  if (hasSound) PlaceSpeaker();
}

float HUD_Game::SpeakerRoom() const {
  Button* b = SoundButton();
  float width = b ? b->gameObject().GetComponent<RectTransform>()->sizeDelta().x : 0;
  return width + kSpeakerGap;
}

void HUD_Game::PlaceSpeaker() {
  Text* title = questionHasPicture_ ? questionImgText : questionText;
  if (!questionSound || !title) return;
  Transform& t = questionSound->transform();
  const float z = t.localPosition().z;
  RectTransform& r = title->rectTransform();
  r.Sync();
  const Vector3 at = title->transform().localPosition();
  if (!title->enabled() || title->text.empty()) {
    // A sound alone is the question: the speaker takes the title's place.
    t.SetLocalPosition({at.x, at.y, z});
    return;
  }
  title->ForceMeshUpdate();
  const Rect drawn = title->TextRect();
  const float half = (SpeakerRoom() - kSpeakerGap) * 0.5f;
  t.SetLocalPosition({at.x + drawn.xMax() + kSpeakerGap + half, at.y + drawn.center().y, z});
}

void HUD_Game::ResetAnswers() {
  for (GameObject* o : textAnswersObj) {
    Show(o, false);
    if (Image* img = o ? o->GetComponent<Image>() : nullptr) img->color = normalColor;
    SetInteractable(o, true);
  }
  for (GameObject* o : imgAnswersObj) {
    Show(o, false);
    if (Image* frame = NthImage(o, 1)) frame->color = normalColor;
    SetInteractable(o, true);
  }
  if (Button* b = SoundButton()) b->interactable = true;
}

void HUD_Game::LockAnswers() {
  for (GameObject* o : textAnswersObj) SetInteractable(o, false);
  for (GameObject* o : imgAnswersObj) SetInteractable(o, false);
  if (Button* b = SoundButton()) b->interactable = false;
}

void HUD_Game::PlayFeedback(const std::string& name) {
  if (!sounds) return;
  try {
    sounds->Play(name);
  } catch (const SoundNotFoundError& e) {
    // The quiz must never wait on a sound that cannot play: the load logged why already.
    if (!feedbackSilent_) Log::Error(std::string(e.what()) + "; the quiz plays on silently");
    feedbackSilent_ = true;
  }
}

void HUD_Game::SelectAnswer(int id) {
  LockAnswers();
  if (counter) StopCoroutine(counter);
  if (questionAudio && questionAudio->isPlaying()) questionAudio->Stop();

  if (id < 0 || static_cast<std::size_t>(id) >= displayAnswers.size()) {
    Log::Error("SelectAnswer: no answer at position " + std::to_string(id));
    return;
  }
  const Answers& d = displayAnswers[static_cast<std::size_t>(id)];
  // Judged by content: an answer that reads like the right one is right.
  bool right = (!d.text.empty() && d.text == rightAnswer.text) ||
               (!d.image.empty() && d.image == rightAnswer.image);

  Image* backdrop = nullptr;
  std::size_t p = static_cast<std::size_t>(id);
  if (p < textAnswersObj.size() && textAnswersObj[p] && textAnswersObj[p]->activeSelf())
    backdrop = textAnswersObj[p]->GetComponent<Image>();
  else if (p < imgAnswersObj.size() && imgAnswersObj[p] && imgAnswersObj[p]->activeSelf())
    backdrop = NthImage(imgAnswersObj[p], 1);

  NoteOutcome(!right);
  bool soundOn = !settings() || settings()->soundON;
  if (right) {
    numCorrectAnswers += 1;
    ShowScore(correctAnswerText);
    if (backdrop) backdrop->color = correctColor;
    if (soundOn) PlayFeedback("Correct");
    lastAnswerFlag = true;
  } else {
    if (backdrop) backdrop->color = wrongColor;
    if (soundOn) PlayFeedback("Incorrect");
    lastAnswerFlag = false;
  }
  StartCoroutine(WaitForNextQuestion(1));
}

Routine HUD_Game::Countdown(std::int32_t seconds) {
  if (settings() && !settings()->timeLimit) {
    co_await NextFrame();
    co_return;
  }
  std::int32_t c = seconds;
  while (c > 0) {
    co_await Seconds(1);
    c -= 1;
    if (c <= kTimingOutSeconds && timeText) {
      timeText->color = timingOutColor;
      timeText->fontSize = kTimingOutFontSize;
      timeText->ForceMeshUpdate();
      if (auto* jitter = timeText->gameObject().GetComponent<TextJitter>())
        jitter->strength = kJitterStrength;
    }
    if (timeText) timeText->text = std::to_string(c) + "s";
  }
  SelectWrongAnswer();
}

void HUD_Game::SelectWrongAnswer() {
  LockAnswers();
  if (questionAudio && questionAudio->isPlaying()) questionAudio->Stop();
  for (GameObject* o : textAnswersObj)
    if (o && o->activeSelf())
      if (Image* img = o->GetComponent<Image>()) img->color = wrongColor;
  NoteOutcome(true);
  // A time-out is heard even with the feedback sounds off.
  PlayFeedback("Incorrect");
  lastAnswerFlag = false;
  StartCoroutine(WaitForNextQuestion(1));
}

void HUD_Game::ShowResults() {
  ++shownQuestion_;
  if (questionAudio && questionAudio->isPlaying()) questionAudio->Stop();
  LockAnswers();
  Show(panelConfirmBackToMap, false);
  SaveQuizPointProgress();
  ShowScore(scoreText);
  // A quiz that asks nothing earns nothing: 0 right of 0 is no perfect play.
  bool perfect = quiz.numQuestions > 0 && numCorrectAnswers == quiz.numQuestions;
  if (perfect) {
    resultsStar.SetFilledPerfect();
    if (resultText) resultText->text = winString;
  } else {
    resultsStar.SetEmpty();
    if (resultText) resultText->text = loseString;
  }
  if (repeatQuizButton) repeatQuizButton->gameObject().SetActive(!perfect);
  Show(resultsObj, true);
  Show(backToMapButton, false);
}

void HUD_Game::SaveQuizPointProgress() {
  if (counter) StopCoroutine(counter);
  if (gameMaster) gameMaster->SetPointScore(modulo, pointID, numCorrectAnswers);
  if (PupilSession* session = PupilSession::Of(gameMaster)) {
    QuizResult result;
    result.module = modulo;
    result.point = pointID;
    result.subject = quiz.theme;
    result.score = numCorrectAnswers;
    result.questions = quiz.numQuestions;
    result.seconds = static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                                   std::chrono::steady_clock::now() - startedAt_)
                                                   .count());
    result.answers = outcomes_;
    session->AddResult(std::move(result));
  }
}

void HUD_Game::NoteOutcome(bool wrong) {
  // A question without text is known by its picture or its sound.
  const Questions& q = actualQuestion;
  outcomes_.push_back({!q.title.empty() ? q.title : !q.image.empty() ? q.image : q.audio, wrong});
}

void HUD_Game::Repeat() {
  ResetQuiz();
  StartQuiz(Quiz(quiz), modulo, pointID, returnScene);
}

void HUD_Game::ResetQuiz() {
  Show(resultsObj, false);
  numCorrectAnswers = 0;
  questionNum = 0;
  if (actualQuestion.timer > 0) {
    if (counter) StopCoroutine(counter);
    if (timeText) timeText->text = std::to_string(actualQuestion.timer) + "s";
  }
  ShowScore(correctAnswerText);
}

void HUD_Game::OpenConfirmBackToMap(bool flag) {
  Show(panelConfirmBackToMap, flag);
}

void HUD_Game::ReturnToMap() {
  GameObject* map = FindWithTag("MapController");
  if (map)
    for (auto& c : map->components())
      if (c->HasMethod("ReturningFromQuiz")) {
        c->CallMethod("ReturningFromQuiz");
        return;
      }
  Log::Error("ReturnToMap: no map controller to return to");
}

void HUD_Game::CompleteQuizDebug() {
  numCorrectAnswers = quiz.numQuestions;
  ShowResults();
}

}  // namespace camins
