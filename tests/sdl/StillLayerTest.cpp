// The world's still part kept in one picture while the view moves: at rest the screen is drawn
// as it is without the picture, the picture follows the view, and it is drawn again when
// something in it changes.
#include <gtest/gtest.h>

#include <climits>

#include "engine/cameras/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/LineRenderer.h"
#include "engine/drawing/SpriteRenderer.h"
#include "sdl/HeadlessScreen.h"

namespace camins::test {
namespace {

class StillLayerDrawing : public HeadlessScreen {
 protected:
  // A world like a map's: a ground picture whose every pixel tells where it lies, a path over it,
  // a marker on top that is not still.
  void Build() {
    Open(640, 360);
    camera = &Camera::CreateMain();
    camera->backgroundColor = Color::Hex(0x204060);
    // Colours rise and fall steeply across it, so that a pixel's colour tells where it lies.
    auto wave = [](int i) { return std::uint8_t(255 - std::abs(i * 16 % 510 - 255)); };
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) px.insert(px.end(), {wave(x), wave(y), 120, 255});
    GameObject& g = GameObject::Create("Ground");
    ground = &g.AddComponent<SpriteRenderer>();
    ground->sprite = Sprite::Whole(renderer->CreateTexture(300, 200, px), {0.5f, 0.5f}, 20);
    path = &GameObject::Create("Path").AddComponent<LineRenderer>();
    path->SetPositions({{-5, -3, 0}, {0, 1, 0}, {5, -2, 0}});
    path->SetWidth(0.4f);
    path->SetColor(Color::Hex(0xE0C080));
    path->sortingOrder = 1;
    GameObject& m = GameObject::Create("Marker");
    m.transform().SetPosition({2, 2, 0});
    marker = &m.AddComponent<SpriteRenderer>();
    marker->sprite = ground->sprite;
    marker->color = Color::Hex(0xFF4040);
    marker->sortingOrder = 2;
    m.transform().SetLocalScale({0.1f, 0.1f, 1});
  }
  void SetStill(bool still) { ground->still = path->still = still; }
  // One frame with the camera at `at` and `fov`, and its screenshot.
  std::unique_ptr<Picture> Frame(Vector3 at, float fov) {
    camera->transform().SetPosition(at);
    camera->fieldOfView = fov;
    engine->Frame(1 / 60.f);
    std::string file = OutputPath(
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");
    EXPECT_TRUE(renderer->SaveScreenshot(file));
    return std::make_unique<Picture>(file);
  }
  // A zoom and a pan over ten frames, then three frames at rest; the last one's screenshot.
  std::unique_ptr<Picture> MoveAndRest(bool expectLayer) {
    for (int i = 0; i < 10; ++i) {
      Frame({0.3f * float(i), 0.1f * float(i), -10}, 60 - 2.5f * float(i));
      // The first frame of a world (the one that builds it) is drawn as it is.
      EXPECT_EQ(graphics->stillLayer().shown(), expectLayer && i > 0) << "frame " << i;
    }
    std::unique_ptr<Picture> shot;
    for (int i = 0; i < 3; ++i) shot = Frame({2.7f, 0.9f, -10}, 37.5f);
    EXPECT_FALSE(graphics->stillLayer().shown()) << "a view at rest is drawn as it is";
    EXPECT_FALSE(renderer->DrewStandIns()) << "and sharp";
    return shot;
  }
  static int Differ(const Picture& a, const Picture& b, int tolerance) {
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) differ += !Close(a.At(x, y), b.At(x, y), tolerance);
    return differ;
  }

  Camera* camera = nullptr;
  SpriteRenderer* ground = nullptr;
  LineRenderer* path = nullptr;
  SpriteRenderer* marker = nullptr;
};

TEST_F(StillLayerDrawing, AViewAtRestIsDrawnAsWithoutTheLayerAndAMovingOneNearlySo) {
  Build();
  SetStill(false);
  std::unique_ptr<Picture> direct = MoveAndRest(false);
  std::unique_ptr<Picture> directMoving = Frame({1.5f, 0.5f, -10}, 45);
  SetStill(true);
  std::unique_ptr<Picture> layered = MoveAndRest(true);
  EXPECT_EQ(Differ(*direct, *layered, 0), 0);

  // Moving, the picture lies where the world does, to a pixel: shifted further it matches worse.
  Frame({1.4f, 0.5f, -10}, 45.5f);
  std::unique_ptr<Picture> layeredMoving = Frame({1.5f, 0.5f, -10}, 45);
  EXPECT_TRUE(graphics->stillLayer().shown());
  auto differShifted = [&](int dx, int dy) {
    int differ = 0;
    for (int y = 40; y < 320; ++y)
      for (int x = 40; x < 600; ++x)
        differ += !Close(directMoving->At(x + dx, y + dy), layeredMoving->At(x, y), 12);
    return differ;
  };
  int nearBest = INT_MAX, farBest = INT_MAX;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      int& best = std::max(std::abs(dx), std::abs(dy)) <= 1 ? nearBest : farBest;
      best = std::min(best, differShifted(dx, dy));
    }
  EXPECT_LT(nearBest, farBest) << "the picture is off by more than a pixel";
  // The marker, not still, is drawn over the picture.
  Vector2 at;
  ASSERT_TRUE(Projector::Through(camera->View(), 360).ToPixels({2, 2, 0}, at));
  EXPECT_TRUE(
      Close(layeredMoving->At(int(at.x), int(at.y)), directMoving->At(int(at.x), int(at.y)), 10));
}

TEST_F(StillLayerDrawing, ThePictureIsKeptWhileTheViewStaysInsideItAndDrawnAgainWhenItChanges) {
  Build();
  SetStill(true);
  Frame({0, 0, -10}, 60);
  Frame({0.05f, 0, -10}, 60);
  ASSERT_TRUE(graphics->stillLayer().shown());
  const std::uint64_t drawn = graphics->stillLayer().redraws();
  for (int i = 2; i < 6; ++i) Frame({0.05f * float(i), 0, -10}, 60 - 0.2f * float(i));
  EXPECT_EQ(graphics->stillLayer().redraws(), drawn) << "a small pan and zoom move the picture";

  // The path turns another colour while the view moves (a path opening): drawn again at once.
  const Color opened = Color::Hex(0x20C040);
  path->SetColor(opened);
  std::unique_ptr<Picture> shot = Frame({0.35f, 0, -10}, 58.6f);
  EXPECT_EQ(graphics->stillLayer().redraws(), drawn + 1);
  Vector2 at;
  ASSERT_TRUE(Projector::Through(camera->View(), 360).ToPixels({0, 1, 0}, at));
  EXPECT_TRUE(Close(shot->At(int(at.x), int(at.y) + 1), FromColor(opened), 10));

  // A long pan leaves the picture's margin: drawn again, the screen covered.
  shot = Frame({6, 0, -10}, 58.6f);
  EXPECT_EQ(graphics->stillLayer().redraws(), drawn + 2);
  EXPECT_TRUE(graphics->stillLayer().shown());
}

}  // namespace
}  // namespace camins::test
