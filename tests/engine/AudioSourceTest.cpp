// Audio sources on the back end without a device: a voice lasts as long as its clip on the
// game's clock, a new play cuts off the old one, and a missing service is reported.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace camins {
namespace {

struct AudioScene {
  NullAudio audio;
  Engine engine;
  AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
  std::shared_ptr<AudioClip> correct = std::make_shared<AudioClip>("Correct", 0.45f);
  std::shared_ptr<AudioClip> incorrect = std::make_shared<AudioClip>("Incorrect", 0.25f);

  AudioScene() { engine.AddService(audio); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(0.1f);
  }
};

TEST(AudioSource, IsPlayingEndsWithTheClip) {
  AudioScene s;
  s.source.clip = s.correct;
  s.Run(1);
  s.source.Play();
  EXPECT_TRUE(s.source.isPlaying());
  s.Run(4);  // 0.4 s of the 0.45 s
  EXPECT_TRUE(s.source.isPlaying());
  s.Run(1);
  EXPECT_FALSE(s.source.isPlaying());

  s.source.Play();  // again, from the start
  s.Run(4);
  EXPECT_TRUE(s.source.isPlaying());
  s.source.Stop();
  EXPECT_FALSE(s.source.isPlaying());
  EXPECT_EQ(s.audio.plays(), (std::vector<std::string>{"Correct", "Correct"}));
}

TEST(AudioSource, PlayingAnotherClipCutsOffTheOneThatPlayed) {
  AudioScene s;
  s.source.clip = s.incorrect;
  s.source.Play();
  s.Run(2);
  s.source.clip = s.correct;
  EXPECT_TRUE(s.source.isPlaying());  // a new clip waits for the next play
  s.source.Play();
  s.Run(4);  // past the end of the first clip, not of the second
  EXPECT_TRUE(s.source.isPlaying());
  s.Run(1);
  EXPECT_FALSE(s.source.isPlaying());
  EXPECT_EQ(s.audio.plays(), (std::vector<std::string>{"Incorrect", "Correct"}));
}

TEST(AudioSource, TimeScaleDoesNotStretchASound) {
  AudioScene s;
  s.engine.clock().timeScale = 0;  // a paused game
  s.source.clip = s.incorrect;
  s.source.Play();
  s.Run(3);
  EXPECT_FALSE(s.source.isPlaying());
}

TEST(AudioSource, WithoutAClipOrAnAudioServiceNothingPlays) {
  AudioScene s;
  s.source.Play();
  EXPECT_FALSE(s.source.isPlaying());
  EXPECT_TRUE(s.audio.plays().empty());

  Engine bare;
  auto& lone = GameObject::Create("lone").AddComponent<AudioSource>();
  lone.clip = s.correct;
  LogCapture log;
  lone.Play();
  EXPECT_FALSE(lone.isPlaying());
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"AudioSource on lone: no audio service"});
}

}  // namespace
}  // namespace camins
