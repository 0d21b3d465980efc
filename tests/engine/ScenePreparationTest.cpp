// A scene prepared before it is built: its load waits, frame after frame, until what it needs is
// ready (its pictures decoded while the loading panel shows), then builds with it all there. A
// picture that fails on the way is logged and the scene goes on.
#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "engine/DrawingFixture.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/drawing/PicturePreload.h"
#include "engine/drawing/Pictures.h"
#include "support/Fixtures.h"
#include "support/PngHeader.h"

namespace camins::test {
namespace {

// Decodes that finish when the test says so, or when waited for, as a worker's would.
class SlowDecodes : public NullRenderer {
 public:
  class Decode : public PendingTexture {
   public:
    Decode(SlowDecodes& owner, TexturePtr result) : owner_(owner), result_(std::move(result)) {}
    bool IsDone() const override { return owner_.finished; }
    void Wait() override {
      ++owner_.waits;
      owner_.finished = true;
    }
    TexturePtr Take() override {
      if (!result_) Log::Error("picture broken: decoding failed");
      return std::move(result_);
    }

   private:
    SlowDecodes& owner_;
    TexturePtr result_;
  };

  std::shared_ptr<PendingTexture> DecodePictureLater(std::string bytes,
                                                     const std::string& label) override {
    ++posted;
    TexturePtr t = bytes.rfind("broken", 0) == 0 ? nullptr : DecodePicture(bytes, label);
    return std::make_shared<Decode>(*this, std::move(t));
  }

  bool finished = false;
  int posted = 0;
  int waits = 0;
};

class ScenePreparation : public ::testing::Test {
 protected:
  ScenePreparation() : graphics(renderer) { engine.AddService(graphics); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f);
  }

  SlowDecodes renderer;
  Graphics graphics;
  Engine engine;
  TempDir dir;
};

TEST_F(ScenePreparation, ALoadWaitsUntilItsSceneIsReadyAndLoadsAskedAfterItWaitInOrder) {
  SceneManager& scenes = engine.scenes();
  int polls = 0, prepared = 0;
  bool ready = false;
  scenes.Register("Menu", [](Scene&) { GameObject::Create("LoadingPanel"); });
  scenes.Register(
      "Map", [](Scene&) { GameObject::Create("MapMark"); },
      [&] {
        ++prepared;
        return [&] { return ++polls, ready; };
      });
  scenes.Register("Quiz", [](Scene&) { GameObject::Create("QuizMark"); });
  scenes.LoadScene("Menu");
  auto map = scenes.LoadSceneAsync("Map");
  auto quiz = scenes.LoadSceneAsync("Quiz", LoadSceneMode::Additive);
  EXPECT_EQ(prepared, 1);  // when asked: the work starts while the asking frame goes on
  Frames(3);
  EXPECT_EQ(polls, 3);  // once a frame
  EXPECT_FALSE(map->isDone);
  EXPECT_FALSE(quiz->isDone);
  EXPECT_LT(map->progress, 1.f);
  EXPECT_TRUE(engine.NeedsFrame());  // the idle sleep does not stop a load that waits
  EXPECT_EQ(scenes.activeSceneName(), "Menu");
  EXPECT_NE(FindByName("LoadingPanel"), nullptr);
  EXPECT_EQ(scenes.GetSceneByName("Quiz"), nullptr);

  ready = true;
  Frames(1);
  EXPECT_TRUE(map->isDone);
  EXPECT_TRUE(quiz->isDone);
  EXPECT_EQ(scenes.activeSceneName(), "Map");
  EXPECT_NE(scenes.GetSceneByName("Quiz"), nullptr);
  EXPECT_EQ(FindByName("LoadingPanel"), nullptr);
  EXPECT_EQ(prepared, 1);
  // A scene loaded at once (the first one) waits for nothing.
  EXPECT_TRUE(scenes.LoadScene("Map"));
  EXPECT_EQ(prepared, 1);
}

TEST_F(ScenePreparation, ASlowDecodeHoldsTheLoadingPanelThenTheSceneBuildsWithEveryPicture) {
  const std::string a = dir.Write("a.png", PngHeader(64, 32)),
                    b = dir.Write("b.png", PngHeader(16, 16));
  std::map<std::string, TexturePtr> built;
  SceneManager& scenes = engine.scenes();
  scenes.Register("Menu", [](Scene&) { GameObject::Create("LoadingPanel"); });
  scenes.Register(
      "Map",
      [&](Scene&) {
        for (const std::string& f : {a, b}) built[f] = Pictures::LoadTexture(f);
      },
      [&] {
        return Pictures::Preload({a, b, a});
      });
  scenes.LoadScene("Menu");
  auto load = scenes.LoadSceneAsync("Map");
  EXPECT_EQ(renderer.posted, 2);  // the same file once
  Frames(5);
  EXPECT_FALSE(load->isDone);
  EXPECT_NE(FindByName("LoadingPanel"), nullptr);

  renderer.finished = true;
  const int decodedAhead = renderer.decodes();
  Frames(1);
  ASSERT_TRUE(load->isDone);
  EXPECT_EQ(renderer.decodes(), decodedAhead);  // the build decoded nothing itself
  ASSERT_TRUE(built[a] && built[b]);
  EXPECT_EQ(built[a]->width(), 64);
  EXPECT_EQ(renderer.waits, 0);  // a run in real time never waits on the worker
}

TEST_F(ScenePreparation, TexturesAreMadeAFewAFrameAndASteppedRunWaitsForThemInTheSameFrames) {
  // Two pictures of a frame's share each, and a small one.
  const int side = 512;
  static_assert(std::int64_t(side) * side == PicturePreload::kPixelsPerFrame);
  const std::string big1 = dir.Write("big1.png", PngHeader(side, side));
  const std::string big2 = dir.Write("big2.png", PngHeader(side, side));
  const std::string small = dir.Write("small.png", PngHeader(8, 8));
  for (bool stepped : {false, true}) {
    SCOPED_TRACE(stepped ? "stepped" : "real time");
    renderer.finished = !stepped;
    renderer.waits = 0;
    const int decodes = renderer.decodes();
    PicturePreload preload({big1, big2, small}, stepped);
    EXPECT_FALSE(preload.Advance());
    EXPECT_NE(Pictures::LoadTexture(big1), nullptr);
    EXPECT_EQ(renderer.decodes(), decodes + 3);  // made ahead, not decoded again
    EXPECT_FALSE(preload.Advance());             // the second large one in a frame of its own
    EXPECT_TRUE(preload.Advance());
    EXPECT_EQ(renderer.waits, stepped ? 1 : 0);
  }
}

TEST_F(ScenePreparation, APictureThatFailsIsLoggedAndTheSceneGoesOn) {
  const std::string good = dir.Write("good.png", PngHeader(8, 8));
  const std::string broken = dir.Write("broken.png", "broken bytes");
  const std::string missing = dir.File("missing.png");
  bool builtWithGood = false;
  SceneManager& scenes = engine.scenes();
  scenes.Register(
      "Map",
      [&](Scene&) {
        builtWithGood = Pictures::LoadTexture(good) != nullptr;
        GameObject::Create("MapMark");
      },
      [&] {
        return Pictures::Preload({missing, broken, good});
      });
  LogCapture log;
  renderer.finished = true;
  auto load = scenes.LoadSceneAsync("Map");
  Frames(2);
  ASSERT_TRUE(load->isDone);
  EXPECT_TRUE(builtWithGood);
  EXPECT_NE(FindByName("MapMark"), nullptr);
  EXPECT_TRUE(log.Contains("picture broken: decoding failed"));
}

}  // namespace
}  // namespace camins::test
