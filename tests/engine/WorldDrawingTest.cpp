// World drawing through the null back end: sorting orders and depth, line strips on the screen,
// overlay cameras, culling masks, and the life of a particle effect.
#include <gtest/gtest.h>

#include "engine/DrawingFixture.h"
#include "engine/cameras/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/LineRenderer.h"
#include "engine/drawing/ParticleSystem.h"
#include "engine/drawing/SpriteRenderer.h"
#include "engine/ui/WidgetFactory.h"

namespace camins::test {
namespace {

class WorldDrawing : public DrawingTest {
 protected:
  SpriteRenderer& SpriteAt(Vector3 p, int order, int width) {
    GameObject& go = GameObject::Create("sprite");
    go.transform().SetPosition(p);
    auto& sr = go.AddComponent<SpriteRenderer>();
    sr.sprite = Sprite::Whole(
        renderer.CreateTexture(width, 100, std::vector<std::uint8_t>(std::size_t(width * 400))));
    sr.sortingOrder = order;
    return sr;
  }
  // The textures of the frame's draw calls, in order.
  std::vector<const Texture*> Drawn() {
    std::vector<const Texture*> out;
    for (const auto& c : renderer.calls())
      if (c.texture) out.push_back(c.texture);
    return out;
  }
};

TEST_F(WorldDrawing, SortingOrderThenDepthDecideWhatIsDrawnOver) {
  Camera::CreateMain();
  SpriteRenderer& front = SpriteAt({0, 0, -1}, 0, 10);
  SpriteRenderer& back = SpriteAt({0, 0, 5}, 0, 20);
  SpriteRenderer& onTop = SpriteAt({0, 0, 5}, 3, 30);
  Frames(1);
  EXPECT_EQ(Drawn(),
            (std::vector<const Texture*>{back.sprite.texture.get(), front.sprite.texture.get(),
                                         onTop.sprite.texture.get()}));
  // A one-unit wide sprite at depth 10 covers 1080 / (2 · 10 · tan 30°) pixels.
  const auto& v = renderer.calls()[1].vertices;  // `front` at depth 9
  EXPECT_NEAR(v[1].position.x - v[0].position.x, 0.1f * 1080 / (2 * 9 * std::tan(0.5236f)), 0.01);
}

TEST_F(WorldDrawing, ALineStripHasItsWidthOnTheScreen) {
  Camera::CreateMain();  // depth 10 to the plane z = 0
  LineRenderer& line = GameObject::Create("path").AddComponent<LineRenderer>();
  line.SetPositionCount(3);
  line.SetPosition(0, {-2, 0, 0});
  line.SetPosition(1, {0, 0, 0});
  line.SetPosition(2, {2, 0, 0});
  line.SetWidth(0.5f);
  line.SetColor(Style::danger);
  Frames(1);
  // The main camera's background clears the whole screen with the frame: the line is all there is.
  EXPECT_EQ(renderer.clearColor(), Camera::main()->backgroundColor);
  ASSERT_EQ(renderer.calls().size(), 1u);
  const auto& v = renderer.calls()[0].vertices;
  ASSERT_EQ(v.size(), 12u);  // two segments of two triangles
  float unit = 1080 / (2 * 10 * std::tan(0.5236f));
  for (const Vertex& x : v) {
    EXPECT_NEAR(std::fabs(x.position.y - 540), 0.25f * unit, 0.01);
    EXPECT_EQ(x.color, Style::danger);
  }
  line.SetPositionCount(1);  // one point draws nothing
  Frames(1);
  EXPECT_TRUE(renderer.calls().empty());
}

TEST_F(WorldDrawing, OverlayCamerasDrawTheirLayerOverTheMainPicture) {
  Camera& main = Camera::CreateMain();
  main.cullingMask = 1u << 0;
  SpriteRenderer& map = SpriteAt({0, 0, 0}, 10, 10);
  SpriteRenderer& message = SpriteAt({0, 0, 0}, 0, 20);
  message.layer = 5;
  GameObject& msgCam = GameObject::Create("MessageCamera");
  Camera& overlay = msgCam.AddComponent<Camera>();
  overlay.renderType = CameraRenderType::Overlay;
  overlay.cullingMask = 1u << 5;
  msgCam.transform().SetPosition({0, 0, -10});
  Canvas& hud = WidgetFactory::MakeCanvas("HUD");
  Image& bar = WidgetFactory::MakePanel(hud.gameObject(), "bar", {100, 100});
  bar.sprite = {};

  Frames(1);
  EXPECT_EQ(Drawn(), std::vector<const Texture*>{map.sprite.texture.get()});
  main.AddToStack(overlay);
  Frames(1);
  EXPECT_EQ(Drawn(),
            (std::vector<const Texture*>{map.sprite.texture.get(), message.sprite.texture.get()}));
  // The screen overlay is drawn last, over every camera.
  EXPECT_EQ(renderer.calls().back().texture, nullptr);
  EXPECT_FALSE(renderer.calls().back().clipped);
  main.RemoveFromStack(overlay);
  Frames(1);
  EXPECT_EQ(Drawn(), std::vector<const Texture*>{map.sprite.texture.get()});
}

TEST_F(WorldDrawing, AParticleEffectEmitsForItsDurationThenRunsOut) {
  ParticleSystem& fx = GameObject::Create("confetti").AddComponent<ParticleSystem>();
  fx.duration = 1;
  fx.loop = false;
  fx.emissionRate = 10;
  fx.startLifetime = 1;
  Frames(1, 0.01f);  // starts (plays on its first frame)
  ASSERT_TRUE(fx.isPlaying());
  fx.Simulate(0.5f);
  EXPECT_TRUE(fx.isEmitting());
  EXPECT_EQ(fx.particleCount(), 5);
  fx.Simulate(0.6f);
  EXPECT_FALSE(fx.isEmitting());
  EXPECT_TRUE(fx.isPlaying());  // the last ones still fly
  fx.Simulate(1.0f);
  EXPECT_EQ(fx.particleCount(), 0);
  EXPECT_FALSE(fx.isPlaying());

  // A looping effect goes on until it is stopped, then lets its particles run out.
  fx.loop = true;
  fx.Restart();
  fx.Simulate(2.5f);
  EXPECT_TRUE(fx.isEmitting());
  fx.Stop();
  int left = fx.particleCount();
  EXPECT_GT(left, 0);
  fx.Simulate(0.1f);
  EXPECT_LE(fx.particleCount(), left);
  EXPECT_TRUE(fx.isPlaying());
  fx.Simulate(1.0f);
  EXPECT_FALSE(fx.isPlaying());

  fx.Restart();
  fx.burstCount = 30;
  fx.Stop();
  fx.Play();
  EXPECT_EQ(fx.particleCount(), 30);
  fx.Clear();
  EXPECT_EQ(fx.particleCount(), 0);
  EXPECT_TRUE(fx.isPlaying());
}

}  // namespace
}  // namespace camins::test
