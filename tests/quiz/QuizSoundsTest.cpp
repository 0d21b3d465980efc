// The quiz screen's own sounds as the game decodes them: the shipped feedback chimes and the
// confetti's fanfare are MPEG clips of the intended lengths in the scene's sound table.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/NullRenderer.h"
#include "engine/sdl/SdlAudio.h"
#include "presentation/SoundManager.h"
#include "quiz/Confeti.h"
#include "scenes/Scenes.h"

namespace camins {
namespace {

TEST(QuizSounds, TheSceneHoldsTheShippedChimesAsMpegClips) {
  sdl::SdlAudio audio;
  ASSERT_TRUE(audio.Open());
  NullRenderer renderer;
  Graphics graphics(renderer);
  Engine engine;
  engine.AddService(audio);
  engine.AddService(graphics);
  engine.scenes().Register("Quiz", [](Scene& s) { BuildQuizScene(s); });
  engine.scenes().LoadScene("Quiz");

  auto* table = FindObjectOfType<SoundManager>();
  ASSERT_NE(table, nullptr);
  struct Want {
    const char* name;
    float seconds;
  };
  const Want wants[] = {{"Correct", 0.75f}, {"Incorrect", 0.65f}};
  ASSERT_EQ(table->sounds.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(wants[i].name);
    EXPECT_EQ(table->sounds[i].name, wants[i].name);
    ASSERT_TRUE(table->sounds[i].clip);
    // The encoder pads a few hundredths of a second.
    EXPECT_NEAR(table->sounds[i].clip->length(), wants[i].seconds, 0.08f);
  }
  auto* confeti = FindObjectOfType<Confeti>(true);
  ASSERT_NE(confeti, nullptr);
  ASSERT_TRUE(confeti->audioSource->clip);
  EXPECT_NEAR(confeti->audioSource->clip->length(), 1.5f, 0.08f);
  engine.scenes().UnloadAll();
}

}  // namespace
}  // namespace camins
