// Named sounds, screen fitting, web addresses from controls and authoring-only objects.
#include <gtest/gtest.h>

#include "engine/DrawingFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/drawing/Sprite.h"
#include "presentation/AdaptiveCamera.h"
#include "presentation/OnlyEditor.h"
#include "presentation/OpenURL.h"
#include "presentation/PreserveAspectUI.h"
#include "presentation/SoundManager.h"

namespace camins {
namespace {

// Tests small presentation components by building an object, letting it start up and looking at
// what reaches the service or component next to it. Sounds go from SoundManager through its
// AudioSource to a silent audio service that lists the clips played. Screen fitting ends in a
// camera rectangle or an image size, web addresses end in an opener replaced by a recording
// function, and an authoring-only object ends by disappearing. The fixture registers the audio
// service before a test makes its manager.
class SoundTest : public testing::Test {
 protected:
  SoundTest() { engine.AddService(audio); }
  SoundManager& Make(std::vector<SoundFile> table) {
    // The set-up function captures the table by reference and moves it out, so it has to run once,
    // before Make returns.
    GameObject& go = Instantiate(
        [&](GameObject& o) {
          o.AddComponent<AudioSource>();
          o.AddComponent<SoundManager>().sounds = std::move(table);
        },
        nullptr, "Sounds");
    return *go.GetComponent<SoundManager>();
  }
  static std::shared_ptr<AudioClip> Clip(const std::string& name) {
    return std::make_shared<AudioClip>(name, 1.f);
  }
  // Declared before the engine, so it is built first and destroyed last; the engine uses it as a
  // service for its whole life.
  NullAudio audio;
  Engine engine;
};

TEST_F(SoundTest, PlaysByExactNameCuttingOffWhatPlayed) {
  SoundManager& s = Make({{"Correct", Clip("ding")}, {"Incorrect", Clip("buzz")}});
  s.Play("Incorrect");
  s.Play("Correct");
  // The service lists clip names, not the table names asked for, in the order they started. Both
  // sounds share one source, so the second replaces the first.
  EXPECT_EQ(audio.plays(), (std::vector<std::string>{"buzz", "ding"}));
  EXPECT_TRUE(s.src->isPlaying());
  EXPECT_EQ(s.src->clip->name(), "ding");
}

TEST_F(SoundTest, AMissingNameOrClipFailsWithItsMessage) {
  // Two entries share a name and the first has no clip. Play must fail on that one and not go on
  // to the usable second entry.
  SoundManager& s = Make({{"Correct", nullptr}, {"Correct", Clip("ding")}});
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"Correct", "SoundManager: Sound: 'Correct' not found."},
      {"correct", "SoundManager: Sound: 'correct' not found."},
      {"Bip", "SoundManager: Sound: 'Bip' not found."},
  };
  for (const Case& c : cases) {
    try {
      s.Play(c.name);
      // Reached only when Play did not throw. An exception of another type is not caught here and
      // fails the test too.
      ADD_FAILURE() << c.name << " played";
    } catch (const SoundNotFoundError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_TRUE(audio.plays().empty());
}

TEST(AdaptiveCamera, ViewportsKeepTheTargetProportions) {
  // A 1600 by 1200 screen is taller than 16:9: the picture fills 1200 / 1600 = 0.75 of the height,
  // with 0.125 left above and below. A 2000 by 1000 screen is wider: 8/9 of the width is used,
  // with 1/18 on each side.
  struct Case {
    float width, height;
    Rect viewport;
  } cases[] = {
      {1600, 1200, {0, 0.125f, 1, 0.75f}},
      {2000, 1000, {1 / 18.f, 0, 8 / 9.f, 1}},
      {1920, 1080, {0, 0, 1, 1}},
  };
  for (const Case& c : cases)
    test::ExpectRectNear(AdaptiveCamera::Viewport(16, 9, c.width, c.height), c.viewport, 1e-5f);
}

class ScreenFitTest : public test::DrawingTest {};

TEST_F(ScreenFitTest, ATurnedDeviceChangesTheViewportInTheNextFrame) {
  GameObject& go = Instantiate(
      [](GameObject& o) {
        o.AddComponent<Camera>();
        o.AddComponent<AdaptiveCamera>();
      },
      nullptr, "Main Camera");
  Frames(1);
  Camera& cam = *go.GetComponent<Camera>();
  test::ExpectRectNear(cam.rect, {0, 0, 1, 1}, 1e-5f);
  // Turned upright, the screen's ratio is 0.5625, and 0.5625 / (16 / 9) = 0.31640625 of the height
  // is used, centred. One frame must be enough to notice the change.
  Resize(1080, 1920);
  Frames(1);
  test::ExpectRectNear(cam.rect, {0, (1 - 0.31640625f) / 2, 1, 0.31640625f}, 1e-4f);
}

TEST_F(ScreenFitTest, SetImageKeepsTheAspectAndTakesTheReferenceSize) {
  GameObject& canvasGo = GameObject::Create("Canvas");
  auto& reference = canvasGo.AddComponent<RectTransform>();
  reference.SetSizeDelta({1920, 1080});
  GameObject& back = Instantiate(
      [&](GameObject& o) {
        o.AddComponent<Image>();
        o.AddComponent<PreserveAspectUI>().canvas = &reference;
      },
      nullptr, "Background");
  auto& fit = *back.GetComponent<PreserveAspectUI>();
  EXPECT_TRUE(fit.img->preserveAspect);
  // Switched off by hand, so that the check after SetImage proves that the call sets it again and
  // not just the start-up.
  fit.img->preserveAspect = false;
  fit.SetImage(Sprite());
  EXPECT_TRUE(fit.img->preserveAspect);
  // The size comes from the reference rectangle, even though the sprite given is an empty one.
  EXPECT_EQ(fit.img->rectTransform().sizeDelta(), Vector2(1920, 1080));
}

TEST(OpenURL, OnlyWebAddressesReachTheBrowser) {
  Engine engine;
  std::vector<std::string> opened;
  // Takes the browser's place: it notes the address and reports success, so nothing is opened
  // during the test.
  engine.application().SetUrlOpener([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  auto& link = GameObject::Create("Credits").AddComponent<OpenURL>();
  LogCapture log;
  link.OpenWebsite("https://camins.example/credits");
  // A file address is refused with one logged error and never gets to the opener.
  link.OpenWebsite("file:///home/pupil/data.sav");
  EXPECT_EQ(opened, std::vector<std::string>{"https://camins.example/credits"});
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(OnlyEditor, RemovesItsObjectInTheGame) {
  Engine engine;
  GameObject& guide = GameObject::Create("AuthoringGuide");
  // The weak handle is taken while the object lives, because the plain reference must not be used
  // once the frame has removed it.
  WeakRef<GameObject> handle = guide.Weak();
  guide.AddComponent<OnlyEditor>();
  engine.Frame(0.1f);
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace camins
