// The question strip and the results display: the frames' row, its slide and marks, the result
// star and the confetti burst that removes itself.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/drawing/ParticleSystem.h"
#include "quiz/Confeti.h"
#include "quiz/QuizFixture.h"

namespace camins::test {
namespace {

// The tests drive a quiz through the fixture and compare the strip's local x with its home x. Both
// are in the space of the strip's parent, so a slide of one question shows as a difference of one
// frame distance.
class QuizStrip : public QuizScreen {
 protected:
  float StripX() { return hud->parentFrameQuestion->transform().localPosition().x; }
  float Home() { return hud->initialPosParentFrameQuestion.x; }
  float BodyScale(int q) {
    return hud->questionFrames[static_cast<std::size_t>(q)]->background->transform().localScale().x;
  }
};

TEST_F(QuizStrip, ZeroQuestionsLeaveAnEmptyStripAtHome) {
  Start(MakeQuiz(Pool(3), 3));
  Frames(1);
  Wait(1);
  // Guards the check after the restart: had the strip never left home, finding it there again
  // would prove nothing.
  ASSERT_NE(StripX(), Home());
  hud->CompleteQuizDebug();
  Start(MakeQuiz({}, 0));
  EXPECT_EQ(StripX(), Home());
  Frames(1);
  EXPECT_EQ(hud->parentFrameQuestion->gameObject().childCount(), 0u);
  EXPECT_TRUE(hud->questionFrames.empty());
}

TEST_F(QuizStrip, SlidesOneStepPerQuestionAndEnlargesOnlyTheCurrentFrame) {
  const float d = hud->distanceBetweenQuestionFrames;
  Start(MakeQuiz(Pool(3), 3));
  // Frame i sits at (i + 1) * d inside the strip, so at home the first frame is still one step to
  // the right.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(
        hud->questionFrames[static_cast<std::size_t>(i)]->gameObject().transform().localPosition(),
        Vector3(d * float(i + 1), 0, 0));
  // The two waits bracket the slide: at 0.3 s it must be unfinished, and at 0.75 s it must have
  // ended, with the strip at home - d.
  Frames(1);
  Wait(0.3f);
  EXPECT_GT(StripX(), Home() - d) << "the slide takes 0.7 s";
  Wait(0.45f);
  EXPECT_NEAR(StripX(), Home() - d, 1e-3f);
  EXPECT_FLOAT_EQ(BodyScale(0), 1.5f);
  EXPECT_FLOAT_EQ(BodyScale(1), 1);
  // The current frame stands at the home point.
  Vector3 frame0 = hud->questionFrames[0]->gameObject().transform().position();
  // The home position is local to the strip's parent, so it goes through that parent to be
  // comparable with the frame's world position: -d from the strip plus d from the frame cancel
  // out.
  Vector3 home = hud->parentFrameQuestion->transform().parent()->TransformPoint(
      hud->initialPosParentFrameQuestion);
  EXPECT_NEAR(frame0.x, home.x, 1e-2f);

  Answer(true);
  QuestionFrame* first = hud->questionFrames[0];
  EXPECT_TRUE(first->state->activeSelf()) << "the mark shows at once";
  EXPECT_EQ(first->icon->sprite, first->correct);
  EXPECT_FALSE(hud->questionFrames[1]->state->activeSelf());
  // Long enough for the pause after the answer and the 0.7 s slide to the second frame, whose
  // offset of 2d the strip now cancels.
  Wait(1.8f);
  EXPECT_NEAR(StripX(), Home() - 2 * d, 1e-3f);
  EXPECT_FLOAT_EQ(BodyScale(0), 1);
  EXPECT_FLOAT_EQ(first->stateRect->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(BodyScale(1), 1.5f);

  Answer(false);
  EXPECT_EQ(hud->questionFrames[1]->icon->sprite, hud->questionFrames[1]->fail);
}

TEST_F(QuizStrip, APerfectResultBurstsIntoConfettiThatRemovesItself) {
  Start(MakeQuiz(Pool(1), 1));
  // A wrong answer comes first, so the same scene shows that the star and burst stay hidden until
  // the repeat is perfect.
  Frames(1);
  Answer(false);
  Wait(1.05f);
  ASSERT_TRUE(IsShown("Results"));
  EXPECT_FALSE(IsShown("Fill"));
  EXPECT_NE(FindByName("Confeti", true), nullptr) << "waits under the hidden full star";
  hud->Repeat();
  Frames(1);
  Answer(true);
  Wait(1.05f);
  ASSERT_TRUE(IsShown("Fill"));
  Frames(1);
  EXPECT_EQ(audio.plays().back(), "Confeti");
  auto* paper = FindByName("Paper_0")->GetComponent<ParticleSystem>();
  EXPECT_GT(paper->particleCount(), 0);
  // 2.4 s falls short of the 2.6 s effect; the further 0.3 s passes it.
  Wait(2.4f);
  EXPECT_TRUE(IsShown("Confeti"));
  Wait(0.3f);
  EXPECT_FALSE(IsShown("Confeti")) << "gone after its shortest effect, 2.6 s";
  EXPECT_TRUE(IsShown("Fill"));
}

TEST(Confeti, RemovesItselfAfterItsShortestEffectOrStaysWithoutAny) {
  ClipAudio audio;
  Engine engine;
  engine.AddService(audio);
  auto make = [](std::vector<float> durations) {
    return &Instantiate([durations](GameObject& o) {
      Confeti& c = o.AddComponent<Confeti>();
      c.audioSource = &o.AddComponent<AudioSource>();
      c.audioSource->clip = std::make_shared<AudioClip>("hurra", 1.f);
      for (float d : durations) {
        ParticleSystem& p = GameObject::Create("effect", &o).AddComponent<ParticleSystem>();
        p.duration = d;
        // Nothing plays by itself, so an effect found playing later was started by the component.
        p.playOnAwake = false;
        c.particles.push_back(&p);
      }
    });
  };
  // Weak references can still be tested once the object is destroyed, where a plain pointer would
  // dangle.
  WeakRef<GameObject> two = make({3, 2})->Weak();
  WeakRef<GameObject> none = make({})->Weak();
  engine.Frame(0.01f);
  EXPECT_EQ(audio.plays(), (std::vector<std::string>{"hurra", "hurra"}));
  EXPECT_TRUE(two->GetComponentInChildren<ParticleSystem>()->isPlaying());
  // With the first frame this makes 1.91 s, past the 1 s clip but short of the 2 s effect; 20 more
  // reach 2.11 s, while the 3 s effect would still run.
  for (int i = 0; i < 190; ++i) engine.Frame(0.01f);
  EXPECT_TRUE(two);
  for (int i = 0; i < 20; ++i) engine.Frame(0.01f);
  EXPECT_FALSE(two);
  for (int i = 0; i < 300; ++i) engine.Frame(0.01f);
  EXPECT_TRUE(none);
}

}  // namespace
}  // namespace camins::test
