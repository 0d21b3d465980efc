// The map's ground picture comes after the scene's build: its sprites stay empty (under the
// map's loading panel) until it is decoded and made, then all of them show it; one that cannot be
// had is logged and the plain meadow shows again.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/NullRenderer.h"
#include "engine/drawing/SpriteRenderer.h"
#include "navigation/GroundPicture.h"
#include "support/Fixtures.h"
#include "support/PngHeader.h"

namespace camins::test {
namespace {

// Decodes that end when the test says so; a picture whose bytes end in "broken" fails.
class HeldDecodes : public NullRenderer {
 public:
  class Decode : public PendingTexture {
   public:
    Decode(const bool& finished, TexturePtr t) : finished_(finished), t_(std::move(t)) {}
    bool IsDone() const override { return finished_; }
    TexturePtr Take() override {
      if (!t_) Log::Error("picture ground: decoding failed");
      return std::move(t_);
    }

   private:
    const bool& finished_;
    TexturePtr t_;
  };
  std::shared_ptr<PendingTexture> DecodePictureLater(std::string bytes,
                                                     const std::string& label) override {
    const bool broken = bytes.size() >= 6 && bytes.compare(bytes.size() - 6, 6, "broken") == 0;
    return std::make_shared<Decode>(finished, broken ? nullptr : DecodePicture(bytes, label));
  }
  bool finished = false;
};

class GroundPictureTest : public ::testing::Test {
 protected:
  GroundPictureTest() : graphics(renderer) { engine.AddService(graphics); }

  // A ground with one mirror image, over a meadow hidden while the picture comes.
  GroundPicture& Ground(const std::string& file) {
    meadow = &GameObject::Create("Ground");
    GameObject& ground = GameObject::Create("IllustratedGround");
    GroundPicture& picture = ground.AddComponent<GroundPicture>();
    int w = 0, h = 0;
    began = picture.Begin(file, w, h);
    EXPECT_EQ(w, began ? 64 : 0);
    meadow->SetActive(false);
    picture.meadow = meadow->Weak();
    for (GameObject* o : {&ground, &GameObject::Create("GroundMirror", &ground)})
      picture.renderers.push_back(o->AddComponent<SpriteRenderer>().WeakAs<SpriteRenderer>());
    return picture;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f);
  }

  HeldDecodes renderer;
  Graphics graphics;
  Engine engine;
  TempDir dir;
  GameObject* meadow = nullptr;
  bool began = false;
};

TEST_F(GroundPictureTest, TheSpritesStayEmptyUntilThePictureIsInThenAllShowIt) {
  GroundPicture& ground = Ground(dir.Write("ground.png", PngHeader(64, 32)));
  ASSERT_TRUE(began);
  Frames(3);
  EXPECT_FALSE(ground.ready());
  EXPECT_TRUE(ground.Animating());  // frames keep coming while it is on its way
  for (auto& r : ground.renderers) EXPECT_FALSE(r.Get()->sprite);
  renderer.finished = true;
  Frames(1);
  EXPECT_TRUE(ground.ready());
  for (auto& r : ground.renderers) {
    ASSERT_TRUE(r.Get()->sprite);
    EXPECT_EQ(r.Get()->sprite.texture, ground.renderers[0].Get()->sprite.texture);
    EXPECT_FLOAT_EQ(r.Get()->sprite.pixelsPerUnit, 16);
  }
  EXPECT_FALSE(meadow->activeSelf());
}

TEST_F(GroundPictureTest, APictureThatCannotBeHadIsLoggedAndTheMeadowShows) {
  LogCapture log;
  GroundPicture& broken = Ground(dir.Write("broken.png", PngHeader(64, 32) + "broken"));
  ASSERT_TRUE(began);
  renderer.finished = true;
  Frames(1);
  EXPECT_TRUE(broken.ready());
  EXPECT_TRUE(log.Contains("picture ground: decoding failed"));
  EXPECT_TRUE(meadow->activeSelf());
  for (auto& r : broken.renderers) EXPECT_FALSE(r.Get()->gameObject().activeSelf());

  const std::string missing = dir.File("missing.png");
  Ground(missing);
  EXPECT_FALSE(began);
  EXPECT_TRUE(log.Contains("picture " + missing + ": cannot be read"));
}

}  // namespace
}  // namespace camins::test
