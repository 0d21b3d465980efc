// The quiz screen's flow through the scene "Quiz" over a stand-in map: the start, the time label
// and the countdown, drawing and laying out answers, judging, the results and the score recorded,
// repeating, leaving, and content that breaks the authors' rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/text/TextJitter.h"
#include "quiz/QuizFixture.h"
#include "support/HttpTestServer.h"

namespace camins::test {
namespace {

// Plays whole quizzes on the real quiz scene and checks what the pupil sees and what is recorded.
// Start hands over a quiz, and the next frame puts up the first question, or the results if there
// is none. A press or a time-out judges the question at once; about a second later the next
// question or the results follow, which is why the tests wait 1.05 seconds between answers. The
// score reaches the game master with the results, under one fixed module and point. Repeat begins
// the same quiz again and needs a frame of its own before a question is up.
class QuizFlow : public QuizScreen {};

// Nothing asked is nothing earned: no praise, star or confetti for 0 of 0.
TEST_F(QuizFlow, NoQuestionsGivesAnEmptyResultOneFrameAfterTheStart) {
  Start(MakeQuiz({}, 0));
  // The results are not shown inside the start call itself, only by the frame that follows.
  EXPECT_FALSE(IsShown("Results"));
  Frames(1);
  ASSERT_TRUE(IsShown("Results"));
  EXPECT_EQ(hud->scoreText->text, "0/0");
  EXPECT_FALSE(IsShown("Fill"));
  EXPECT_FALSE(IsShown("Glow"));
  EXPECT_TRUE(IsShown("Empty"));
  EXPECT_EQ(hud->resultText->text, hud->loseString);
  EXPECT_TRUE(IsShown("ResultsBackToMapButton"));
  EXPECT_FALSE(IsShown("BackToMapButton"));
  // A stored 0 and no record at all both read as a score of 0, so the progress entry is what
  // proves that something was recorded.
  EXPECT_TRUE(gm->GetProgress(kModule)) << "a score of 0 is recorded";
  EXPECT_EQ(gm->GetQuizScore(kModule, kPoint), 0);
}

TEST_F(QuizFlow, TheHeaderShowsTheSubjectInItsColoursAndAnEmptyScore) {
  Quiz quiz = MakeQuiz(Pool(3), 3, 2);
  quiz.subjectName = "Medi";
  Start(quiz);
  const Colors& medi = gm->recolor->subjects[2];
  EXPECT_EQ(hud->subjectText->text, "Medi");
  EXPECT_EQ(hud->correctAnswerText->text, "0/3");
  Image* header = Shown("Header")->GetComponent<Image>();
  EXPECT_EQ(header->color, medi.darkColor);
  EXPECT_EQ(Shown("ScreenColor")->GetComponent<Image>()->color, medi.screenColor);
  // The results panel was shown for the recolouring, so its score takes the colour too.
  EXPECT_EQ(hud->scoreText->color, medi.darkColor);
  EXPECT_FALSE(IsShown("Results"));
  // The time-and-score block pops in: small at first, full size once it has settled.
  EXPECT_TRUE(hud->timeAndScoreAnim->IsTriggerSet("Appear"));
  Frames(2);
  // The animator has used up the trigger within these two frames, and the block is still growing.
  EXPECT_FALSE(hud->timeAndScoreAnim->IsTriggerSet("Appear"));
  EXPECT_LT(Shown("TimeAndScore")->transform().localScale().x, 1);
  Wait(1);
  EXPECT_FLOAT_EQ(Shown("TimeAndScore")->transform().localScale().x, 1);
}

TEST_F(QuizFlow, UntimedAndUncountedQuestionsKeepTheirLabelAndNeverTimeOut) {
  struct Case {
    int timer;
    bool timeLimit;
    const char* label;
  };
  // A timer of 0 shows the infinity sign even with the time limit on; a timer of 15 with the limit
  // off shows its seconds but does not count them down.
  for (Case c : {Case{0, true, "∞"}, Case{15, false, "15s"}}) {
    SCOPED_TRACE(c.label);
    settings().timeLimit = c.timeLimit;
    Start(MakeQuiz(Pool(2, c.timer), 2));
    Frames(1);
    EXPECT_EQ(hud->timeText->text, c.label);
    // Longer than the 15 seconds on the label, so a countdown running unseen would have judged the
    // question by now.
    Wait(20);
    EXPECT_EQ(hud->timeText->text, c.label);
    EXPECT_EQ(hud->questionNum, 0);
    EXPECT_FALSE(hud->questionFrames[0]->state->activeSelf()) << "nothing was judged";
    EXPECT_TRUE(Press("TextAnswer_0")) << "the answers still take taps";
    // Lets the pause after the tap run out, so that the next case does not start in the middle of
    // it.
    Wait(1.1f);
  }
}

TEST_F(QuizFlow, ATenSecondQuestionTurnsToTheTimingOutStyleAtNine) {
  Start(MakeQuiz(Pool(2, 10), 2));
  Frames(1);
  auto* jitter = hud->timeText->gameObject().GetComponent<TextJitter>();
  EXPECT_EQ(hud->timeText->text, "10s");
  EXPECT_EQ(hud->timeText->color, Color::Black());
  EXPECT_EQ(hud->timeText->fontSize, 33);
  EXPECT_EQ(jitter->strength, 0);
  // The label changes by whole seconds. With the frame above this makes 58 frames of 1/60 second,
  // just short of one second; the next wait brings it to 64, just past it.
  Wait(0.95f);
  EXPECT_EQ(hud->timeText->text, "10s");
  Wait(0.1f);
  EXPECT_EQ(hud->timeText->text, "9s");
  EXPECT_EQ(hud->timeText->color, hud->timingOutColor);
  EXPECT_EQ(hud->timeText->fontSize, 40);
  EXPECT_EQ(jitter->strength, 5);
}

TEST_F(QuizFlow, ATimeOutIsHeardEvenWithSoundOffAndMarksTheQuestionFailed) {
  settings().soundON = false;
  Start(MakeQuiz(Pool(2, 3), 2));
  Frames(1);
  // 175 frames have run here, under the 180 that make three seconds; the 12 frames of the next
  // wait cross the limit.
  Wait(2.9f);
  EXPECT_TRUE(audio.plays().empty());
  Wait(0.2f);
  EXPECT_EQ(hud->timeText->text, "0s");
  // The sound setting silences taps, as the next test shows, but not the time-out.
  EXPECT_EQ(audio.plays(), std::vector<std::string>{"Incorrect"});
  // All four answers are painted wrong, the right one included, since none was chosen.
  for (int p = 0; p < 4; ++p)
    EXPECT_EQ(Shown("TextAnswer_" + std::to_string(p))->GetComponent<Image>()->color,
              hud->wrongColor);
  QuestionFrame* frame = hud->questionFrames[0];
  EXPECT_TRUE(frame->state->activeSelf());
  EXPECT_EQ(frame->icon->sprite, frame->fail);
  EXPECT_FALSE(Shown("TextAnswer_0")->GetComponent<Button>()->IsInteractable());
  Wait(1.05f);
  EXPECT_EQ(hud->questionNum, 1);
  EXPECT_EQ(hud->timeText->text, "3s");
  // The label starts plain again although 3 is below the 9 at which a longer question changes its
  // style: the style comes from counting down, not from a low number.
  EXPECT_EQ(hud->timeText->color, Color::Black());
}

TEST_F(QuizFlow, WrongTapsAreSilentWithSoundOffAndRightOnesCount) {
  settings().soundON = false;
  Start(MakeQuiz(Pool(2), 2));
  Frames(1);
  Answer(true);
  // The count goes up with the tap itself, before the pause.
  EXPECT_EQ(hud->correctAnswerText->text, "1/2");
  Wait(1.05f);
  Answer(false);
  Wait(1.05f);
  EXPECT_TRUE(audio.plays().empty());
  EXPECT_EQ(hud->scoreText->text, "1/2");
  settings().soundON = true;
}

// The number asked for includes the right answer and is capped at four places. Six asked gives the
// right one and three of the five wrong ones; one asked gives the right one alone. Without a
// picture, four answers stand in two columns and fewer in one.
TEST_F(QuizFlow, OffersTheRightAnswerAndAtMostThreeWrongOnes) {
  const std::vector<Answers> five = {Ans("R", true), Ans("W1"), Ans("W2"),
                                     Ans("W3"),      Ans("W4"), Ans("W5")};
  struct Case {
    const char* name;
    int numAnswers;
    std::vector<Answers> answers;
    std::size_t shown;
    int columns;
  };
  const Case cases[] = {
      {"one answer", 1, five, 1, 1},
      {"six asked, five wrong", 6, five, 4, 2},
      {"exactly enough wrong", 3, {Ans("W1"), Ans("R", true), Ans("W2")}, 3, 1},
      {"more wrong than asked", 3, five, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<std::string> wrongSeen;
    std::set<int> rightAt;
    // Draw and order are random, so many plays are needed to see every outcome. With four even
    // places, the right answer misses a given one in all 40 plays with a chance of 0.75 to the
    // 40th, about 1 in 100,000. The fixture's fixed seed makes the run repeatable.
    for (int play = 0; play < 40; ++play) {
      Start(MakeQuiz({Ask("Q", c.answers, c.numAnswers)}, 1));
      Frames(1);
      std::vector<std::string> texts = ShownTexts();
      ASSERT_EQ(texts.size(), c.shown);
      EXPECT_EQ(hud->answerLayout->constraintCount, c.columns);
      EXPECT_EQ(std::count(texts.begin(), texts.end(), "R"), 1);
      // A set as large as the list means that no answer was offered twice.
      EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), texts.size());
      rightAt.insert(TextAnswerAt("R"));
      for (const std::string& t : texts)
        if (t != "R") wrongSeen.insert(t);
    }
    EXPECT_EQ(rightAt.size(), c.shown) << "the right answer takes every position";
    std::size_t wrongInPool = c.answers.size() - 1;
    // With a single place no wrong answer is ever drawn, so there is nothing to compare.
    if (c.shown > 1) {
      EXPECT_EQ(wrongSeen.size(), wrongInPool) << "every wrong answer can come";
    }
  }
}

TEST_F(QuizFlow, AnAnswerReadingLikeTheRightOneIsJudgedRight) {
  // Two answers read the same and only one is marked right. The first round taps the upper one and
  // the second round the other, so one of the taps can land on the answer marked wrong; judging
  // goes by the text.
  for (int tap = 0; tap < 2; ++tap) {
    SCOPED_TRACE(tap);
    Start(MakeQuiz({Ask("Q", {Ans("sis", true), Ans("sis"), Ans("cinc")}, 3)}, 1));
    Frames(1);
    std::vector<int> same;
    for (int p = 0; p < 3; ++p)
      if (Shown("TextAnswer_" + std::to_string(p))->GetComponentInChildren<camins::Text>()->text ==
          "sis")
        same.push_back(p);
    // Three answers are asked for and there are exactly two wrong ones, so both equal texts are
    // offered in every play.
    ASSERT_EQ(same.size(), 2u);
    int p = same[static_cast<std::size_t>(tap)];
    ASSERT_TRUE(Press("TextAnswer_" + std::to_string(p)));
    EXPECT_EQ(hud->numCorrectAnswers, 1);
    EXPECT_EQ(Shown("TextAnswer_" + std::to_string(p))->GetComponent<Image>()->color,
              hud->correctColor);
    EXPECT_EQ(audio.plays().back(), "Correct");
    EXPECT_TRUE(hud->lastAnswerFlag);
    Wait(1.05f);
  }
}

TEST_F(QuizFlow, OneTapPerQuestion) {
  Start(MakeQuiz(Pool(2), 2));
  Frames(1);
  int right = TextAnswerAt("R");
  ASSERT_TRUE(Press("TextAnswer_" + std::to_string(right)));
  ASSERT_TRUE(Press("TextAnswer_" + std::to_string(right)));
  // Adding 1 modulo 4 turns position 3 into 0 and never gives the right answer's own place, so
  // this is a wrong answer. Press returning true means only that a button was there; the later
  // taps must change neither count, sound nor colour.
  ASSERT_TRUE(Press("TextAnswer_" + std::to_string((right + 1) % 4)));
  EXPECT_EQ(hud->numCorrectAnswers, 1);
  EXPECT_EQ(audio.plays().size(), 1u);
  EXPECT_EQ(Shown("TextAnswer_" + std::to_string((right + 1) % 4))->GetComponent<Image>()->color,
            hud->normalColor);
}

TEST_F(QuizFlow, LaysOutTextAnswersByTheirNumberAndThePicture) {
  RawPort refused(false);
  gm->contentBaseUrl = refused.Url("/");
  struct Case {
    const char* name;
    bool picture;
    int numAnswers;
    Vector2 textAt;
    int columns;
    float answersX;
  };
  // A picture moves the answers 225 units to the right and gives three answers two columns where
  // they would otherwise have one. The height of the text depends on the number of answers alone:
  // -100 for four, -140 for fewer.
  const Case cases[] = {
      {"four answers", false, 4, {0, -100}, 2, 0},
      {"three answers and a title", false, 3, {0, -140}, 1, 0},
      {"two answers and a title", false, 2, {0, -140}, 1, 0},
      {"a picture and four answers", true, 4, {0, -100}, 2, 225},
      {"a picture and three answers", true, 3, {0, -140}, 2, 225},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Questions q = Pool(1)[0];
    q.title = "Quin és el nombre més gran?";
    q.numAnswers = c.numAnswers;
    if (c.picture) q.image = "pictures/numeros.png";
    Start(MakeQuiz({q}, 1));
    // One frame after the start the layout is final: it follows from the question naming a
    // picture, not from the picture having arrived.
    Frames(1);
    EXPECT_EQ(hud->questionText->rectTransform().anchoredPosition(), c.textAt);
    EXPECT_EQ(hud->answerLayout->constraintCount, c.columns);
    EXPECT_FLOAT_EQ(hud->answersObj->transform().localPosition().x, c.answersX);
    EXPECT_EQ(hud->questionImageObj->activeSelf(), c.picture);
    EXPECT_EQ(hud->questionText->enabled(), !c.picture);
    EXPECT_EQ(hud->questionImgText->enabled(), c.picture);
    EXPECT_EQ((c.picture ? hud->questionImgText : hud->questionText)->text, q.title);
    EXPECT_EQ(ShownTexts().size(), static_cast<std::size_t>(c.numAnswers));
    // Ends the play, so the next case starts from a finished one.
    hud->CompleteQuizDebug();
  }
}

TEST_F(QuizFlow, TheSoundControlStandsFiftyUnitsAfterTheQuestionText) {
  HttpTestServer server;
  const std::string tone = ReadFixtureText("audio/tone.mp3");
  const std::string png = ReadFixtureText("pictures/two-halves.png");
  server.server.Get("/sounds/gat.mp3", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(tone, "audio/mpeg");
  });
  server.server.Get("/pictures/gat.png", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(png, "image/png");
  });
  gm->contentBaseUrl = server.Url("/");
  for (bool picture : {false, true}) {
    SCOPED_TRACE(picture);
    Questions q = Pool(1)[0];
    q.title = "Escolta i tria";
    q.audio = "sounds/gat.mp3";
    if (picture) q.image = "pictures/gat.png";
    Start(MakeQuiz({q}, 1));
    Frames(1);
    ASSERT_TRUE(IsShown("QuestionSound"));
    camins::Text* label = picture ? hud->questionImgText : hud->questionText;
    // The anchored position is the middle of the label, so half the drawn width leads to the end
    // of the text. A text 200 units wide around 0 ends at 100, and the control stands at 150.
    float end = label->rectTransform().anchoredPosition().x + label->renderedWidth() * 0.5f;
    Vector3 at = hud->questionSound->transform().localPosition();
    EXPECT_NEAR(at.x, end + 50, 1e-3f);
    EXPECT_NEAR(at.y, label->transform().localPosition().y, 1e-3f);
    hud->CompleteQuizDebug();
  }
}

TEST_F(QuizFlow, ARepeatStartsAfreshWithARebuiltStripAndTheSameCharacter) {
  Start(MakeQuiz(Pool(10), 10));
  Frames(1);
  ASSERT_EQ(hud->characterContainer->gameObject().childCount(), 1u);
  // Kept to compare the object itself after the repeat: the character must be the same one,
  // neither rebuilt nor joined by a second.
  GameObject* character = hud->characterContainer->gameObject().GetChild(0);
  for (int i = 0; i < 10; ++i) {
    // Seven right answers, then three wrong ones: a score that earns no star and still offers a
    // repeat.
    Answer(i < 7);
    Wait(1.05f);
  }
  ASSERT_TRUE(IsShown("Results"));
  EXPECT_EQ(hud->scoreText->text, "7/10");
  EXPECT_EQ(hud->resultText->text, "Continua practicant! Torna-hi per guanyar l'estrella.");
  EXPECT_TRUE(IsShown("Empty"));
  EXPECT_FALSE(IsShown("Fill"));
  EXPECT_EQ(gm->GetQuizScore(kModule, kPoint), 7);

  ASSERT_TRUE(Press("RepeatButton"));
  EXPECT_FALSE(IsShown("Results"));
  EXPECT_EQ(hud->correctAnswerText->text, "0/10");
  EXPECT_EQ(hud->parentFrameQuestion->transform().localPosition(),
            hud->initialPosParentFrameQuestion);
  Frames(1);
  GameObject& strip = hud->parentFrameQuestion->gameObject();
  // Ten and not twenty: the frames of the first play are gone by now, and the new ones carry no
  // verdict yet.
  ASSERT_EQ(strip.childCount(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(strip.GetChild(static_cast<std::size_t>(i))->name(),
              "QuestionFrame_" + std::to_string(i));
    EXPECT_EQ(hud->questionFrames[static_cast<std::size_t>(i)]->number->text,
              std::to_string(i + 1));
    EXPECT_FALSE(hud->questionFrames[static_cast<std::size_t>(i)]->state->activeSelf());
  }
  ASSERT_EQ(hud->characterContainer->gameObject().childCount(), 1u);
  EXPECT_EQ(hud->characterContainer->gameObject().GetChild(0), character);

  for (int i = 0; i < 10; ++i) {
    Answer(true);
    Wait(1.05f);
  }
  EXPECT_EQ(hud->scoreText->text, "10/10");
  // A perfect score leaves nothing to improve, so no repeat is offered, and the 10 replaces the
  // stored 7.
  EXPECT_FALSE(IsShown("RepeatButton"));
  EXPECT_TRUE(IsShown("Fill"));
  EXPECT_EQ(gm->GetQuizScore(kModule, kPoint), 10);
}

TEST_F(QuizFlow, ARepeatDrawsFromAFreshPoolAndNeverAsksAQuestionTwice) {
  Start(MakeQuiz(Pool(4), 2));
  Frames(1);
  for (int i = 0; i < 2; ++i) {
    Answer(true);
    Wait(1.05f);
  }
  // Each question asked leaves the pool: 4 - 2 = 2. Repeat fills it up again at once, before the
  // next draw.
  EXPECT_EQ(hud->questionList.size(), 2u);
  hud->Repeat();
  EXPECT_EQ(hud->questionList.size(), 4u);
  std::set<std::string> asked;
  Frames(1);
  for (int i = 0; i < 2; ++i) {
    // Read before the answer, because after the pause this already holds the next question.
    asked.insert(hud->actualQuestion.title);
    Answer(true);
    Wait(1.05f);
  }
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(QuizFlow, LeavingHalfWayRecordsNothing) {
  Start(MakeQuiz(Pool(4), 4));
  Frames(1);
  Answer(true);
  Wait(1.05f);
  ASSERT_TRUE(Press("BackToMapButton"));
  EXPECT_TRUE(IsShown("ConfirmBackToMap"));
  ASSERT_TRUE(Press("ConfirmBackToMapNo"));
  EXPECT_FALSE(IsShown("ConfirmBackToMap"));
  ASSERT_TRUE(Press("BackToMapButton"));
  ASSERT_TRUE(Press("ConfirmBackToMapYes"));
  EXPECT_EQ(map->returns, 1);
  // The scene unloads over the following frames. From here on the HUD pointer must not be used;
  // the game master and the map controller live outside that scene.
  Frames(2);
  EXPECT_EQ(engine.scenes().GetSceneByName("Quiz"), nullptr);
  // No progress entry at all, unlike a finished quiz with a score of 0.
  EXPECT_FALSE(gm->GetProgress(kModule));
  EXPECT_EQ(gm->GetQuizScore(kModule, kPoint), 0);
}

TEST_F(QuizFlow, TheWayBackFromTheResultsReachesTheMapController) {
  Start(MakeQuiz({}, 0));
  Frames(1);
  ASSERT_TRUE(Press("ResultsBackToMapButton"));
  // No confirmation is asked for here, and no frame is needed: the routine counts the return
  // before its first wait.
  EXPECT_EQ(map->returns, 1);
}

TEST_F(QuizFlow, ALowerScoreLeavesTheStoredOne) {
  gm->SetPointScore(kModule, kPoint, 3);
  Start(MakeQuiz(Pool(3), 3));
  Frames(1);
  for (int i = 0; i < 3; ++i) {
    Answer(i == 0);
    Wait(1.05f);
  }
  EXPECT_EQ(hud->scoreText->text, "1/3");
  // The best score is kept: 1 of 3 does not replace the 3 stored before the play.
  EXPECT_EQ(gm->GetQuizScore(kModule, kPoint), 3);
}

TEST_F(QuizFlow, TheDebugAidEndsWithAPerfectRecordedScore) {
  Start(MakeQuiz(Pool(5, 20), 5));
  Frames(1);
  hud->CompleteQuizDebug();
  EXPECT_TRUE(IsShown("Results"));
  EXPECT_EQ(hud->scoreText->text, "5/5");
  EXPECT_EQ(gm->GetQuizScore(kModule, kPoint), 5);
  // Outlasts the 20 seconds of the question that was on screen; a countdown still running would
  // add the time-out sound to the list.
  Wait(25);
  EXPECT_EQ(audio.plays().size(), 1u) << "only the confetti's fanfare: the countdown stopped";
}

TEST_F(QuizFlow, AQuestionWithoutARightAnswerIsNeverJudgedByAnEarlierOne) {
  LogCapture log;
  // "Segona" has no right answer, and a wrong one that reads like the right one of "Primera".
  Quiz quiz = MakeQuiz({Ask("Primera", {Ans("R", true), Ans("W1")}, 2),
                        Ask("Segona", {Ans("R"), Ans("W2"), Ans("W3")}, 4)},
                       2);
  quiz.title = "Trencat";
  Start(quiz);
  // Counts the plays in which the broken question came second. Adding i does this, as it is 0 for
  // the first question and 1 for the second. Only that order could let the earlier right answer
  // leak into the judging.
  int secondAfterFirst = 0;
  for (int play = 0; play < 8; ++play) {
    Frames(1);
    for (int i = 0; i < 2; ++i) {
      if (hud->actualQuestion.title == "Segona") {
        EXPECT_EQ(ShownTexts().size(), 3u) << "its wrong answers, and no empty right one";
        // This "R" is one of the question's wrong answers, so the tap has to be judged wrong and
        // every play ends with 1 of 2.
        ASSERT_TRUE(Press("TextAnswer_" + std::to_string(TextAnswerAt("R"))));
        EXPECT_FALSE(hud->lastAnswerFlag);
        secondAfterFirst += i;
      } else {
        Answer(true);
      }
      Wait(1.05f);
    }
    ASSERT_TRUE(IsShown("Results"));
    EXPECT_EQ(hud->scoreText->text, "1/2");
    // The last round also starts a ninth play, but no frame follows, so its questions are never
    // put up and the error is logged eight times, once for each play that ran.
    hud->Repeat();
  }
  EXPECT_GT(secondAfterFirst, 0) << "no play asked the broken question after the good one";
  const std::vector<std::string> errors = log.Errors();
  EXPECT_EQ(std::count(errors.begin(), errors.end(),
                       "Quiz 'Trencat', question 'Segona': no answer is marked right"),
            8);
}

TEST_F(QuizFlow, TooFewWrongAnswersOrQuestionsOfferWhatThereIs) {
  LogCapture log;
  Quiz quiz = MakeQuiz({Ask("Una", {Ans("R", true), Ans("W1")}, 4)}, 3);
  quiz.title = "Curt";
  Start(quiz);
  Frames(1);
  // Four answers asked means three wrong ones, but the question has one, so it is offered with the
  // right answer.
  EXPECT_EQ(ShownTexts().size(), 2u);
  Answer(true);
  Wait(1.05f);
  ASSERT_TRUE(IsShown("Results")) << "the pool ran dry: the play ends with the results";
  // The score is given out of the three questions the quiz promises, not out of the one that could
  // be asked.
  EXPECT_EQ(hud->scoreText->text, "1/3");
  EXPECT_EQ(gm->GetQuizScore(kModule, kPoint), 1);
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{
                "Quiz 'Curt', question 'Una': too few wrong answers, 1 of 3 offered",
                "Quiz 'Curt': the pool has no question left for question 2 of 3; the play ends "
                "here"}));
}

TEST_F(QuizFlow, AnUnknownAnswerTypeOffersNothingAndATimedQuestionStillTimesOut) {
  LogCapture log;
  // Only the first question has a time limit, two seconds; the second is an ordinary untimed text
  // question, so the play can rest there.
  Questions q = Pool(1, 2)[0];
  q.answerType = 5;
  Start(MakeQuiz({q, Pool(1)[0]}, 2));
  Frames(1);
  EXPECT_TRUE(ShownTexts().empty());
  EXPECT_FALSE(IsShown("ImgAnswer_0"));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Invalid answer type"});
  // Two seconds of countdown and about one of pause, with a small margin. Without buttons to tap,
  // the time-out is the only way on to the second question.
  Wait(3.1f);
  EXPECT_EQ(hud->questionNum, 1);
}

}  // namespace
}  // namespace camins::test
