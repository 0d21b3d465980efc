// The quiz screen's controller: draws a quiz's questions from its pool, lays out their text,
// picture, sound and answers, counts down, judges taps, keeps the question strip, shows the
// results and records the score, and hands control back to the map.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Objects.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "quiz/QuestionFrame.h"
#include "quiz/ResultsStar.h"
#include "state/Answers.h"
#include "state/Questions.h"
#include "state/Quiz.h"
#include "state/QuizResult.h"

namespace camins {

class GameMaster;
class PreserveAspectUI;
class Settings;
class SoundManager;

class HUD_Game : public Component {
 public:
  // ---- Fields, in the order the quiz scene sets them up. Scene objects belong to the scene.
  GameMaster* gameMaster = nullptr;
  Quiz quiz;
  std::int32_t numCorrectAnswers = 0;
  std::int32_t modulo = 0;
  std::int32_t pointID = 0;
  std::string returnScene;
  PreserveAspectUI* backgroundPanel = nullptr;
  RectTransform* characterContainer = nullptr;
  Text* subjectText = nullptr;
  Text* correctAnswerText = nullptr;
  Text* timeText = nullptr;  // carries a TextJitter
  Animator* timeAndScoreAnim = nullptr;
  Color timingOutColor;
  GameObject* backToMapButton = nullptr;
  GameObject* panelConfirmBackToMap = nullptr;
  GameObject* questionObj = nullptr;
  std::int32_t questionNum = -1;
  Text* questionText = nullptr;
  Text* questionImgText = nullptr;
  GameObject* questionImageObj = nullptr;
  Image* questionImage = nullptr;
  GameObject* questionSound = nullptr;
  AudioSource* questionAudio = nullptr;
  Questions actualQuestion;
  std::vector<Questions> questionList;
  SoundManager* sounds = nullptr;
  Prefab prefabFrameQuestion;
  RectTransform* parentFrameQuestion = nullptr;
  // The strip's home, as a local position: it stays right when the window changes its size.
  Vector3 initialPosParentFrameQuestion;
  std::vector<QuestionFrame*> questionFrames;
  float distanceBetweenQuestionFrames = 0;
  std::vector<Answers> displayAnswers;
  RectTransform* answersObj = nullptr;
  std::vector<GameObject*> textAnswersObj;
  std::vector<GameObject*> imgAnswersObj;
  Answers rightAnswer;
  std::vector<Answers> wrongAnswers;
  Color correctColor;
  Color wrongColor;
  Color normalColor;
  bool lastAnswerFlag = false;
  GridLayoutGroup* answerLayout = nullptr;
  GameObject* resultsObj = nullptr;
  RectTransform* repeatQuizButton = nullptr;
  Text* scoreText = nullptr;
  Text* resultText = nullptr;
  ResultsStar resultsStar;
  RoutineId counter;
  std::string winString;
  std::string loseString;

  // Start-up: the game master and the strip's home.
  void Awake() override;

  // ---- Called by the map controller, in this order, once the quiz scene has loaded.
  void Recolor(std::int32_t subject);
  void StartQuiz(const Quiz& quiz_, std::int32_t modulo_, std::int32_t pointID_,
                 const std::string& mapSceneName);

  // ---- Bound to the screen's controls.
  void SelectAnswer(int id);
  void PlaySound();
  void OpenConfirmBackToMap(bool flag);
  // Starts the map controller's "ReturningFromQuiz" on the map controller itself; the map
  // controller makes it reachable by that name.
  void ReturnToMap();
  void Repeat();
  // Testing aid: ends the play with a perfect score.
  void CompleteQuizDebug();

  // ---- Internal steps of the flow, public for tests.
  void NextQuestion();
  void LoadQuestion();
  // Title, answer grid and speaker for what the question shows now; again when its picture fails.
  void LayOutQuestion();
  void ResetAnswers();
  void SelectWrongAnswer();
  void ShowResults();
  void SaveQuizPointProgress();
  void ResetQuiz();

  // ---- The question strip.
  void BuildQuestionFrames(std::int32_t count);
  void MoveQuestionFrames();
  void MarkQuestionFrames();

  // ---- Routines.
  Routine WaitForNextQuestion(float secs);
  Routine Countdown(std::int32_t seconds);
  Routine GetImage(std::string url, Image* img);
  Routine GetSound(std::string url, AudioSource* audio);

 private:
  Settings* settings() const;
  void ShowScore(Text* label) const;
  void LockAnswers();
  // The question's picture cannot be had: the question is laid out as a text question.
  void DropQuestionPicture();
  // Where the speaker stands: right of the title's last letter, or in its place when it is empty.
  void PlaceSpeaker();
  // How much a title gives up on its right for the speaker and the gap before it.
  float SpeakerRoom() const;
  // A feedback sound from the table; one that cannot play is one log line, never a stop.
  void PlayFeedback(const std::string& name);
  void SetTimeLabelNormal();
  Button* SoundButton() const;
  // The address of a question's media: relative ones are read against the content server;
  // empty for an address of another scheme (file:, ftp:, …), which is never fetched.
  std::string MediaAddress(const std::string& url) const;
  // Names the quiz and a question in the log lines about broken content.
  std::string Where(const Questions& q) const;

  // Counts the questions laid out; a download started for one lands only while it is shown.
  std::uint64_t shownQuestion_ = 0;
  bool feedbackSilent_ = false;
  bool questionHasPicture_ = false;
  // The titles' widths and the picture title's x as the scene built them.
  bool titleHome_ = false;
  float titleWidth_ = 0, imgTitleWidth_ = 0, imgTitleX_ = 0;
  // How each question of this play went, and when it began, for the teacher's results.
  std::vector<AnswerOutcome> outcomes_;
  std::chrono::steady_clock::time_point startedAt_{};
  void NoteOutcome(bool wrong);
};

}  // namespace camins
