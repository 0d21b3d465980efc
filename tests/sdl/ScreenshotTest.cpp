// Pixels of a headless screenshot of a small scene: the camera's background, a sprite and a line
// in the world, and an overlay with a panel, a label and a button.
#include <gtest/gtest.h>

#include "engine/cameras/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/LineRenderer.h"
#include "engine/drawing/SpriteRenderer.h"
#include "engine/ui/WidgetFactory.h"
#include "sdl/HeadlessScreen.h"

namespace camins::test {
namespace {

TexturePtr Solid(Renderer& r, int w, int h, Color c) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < w * h; ++i)
    px.insert(px.end(), {std::uint8_t(c.r * 255), std::uint8_t(c.g * 255), std::uint8_t(c.b * 255),
                         std::uint8_t(c.a * 255)});
  return r.CreateTexture(w, h, px);
}

class Screenshot : public HeadlessScreen {};

TEST_F(Screenshot, ShowsTheWorldThroughTheCameraAndTheOverlayOverIt) {
  Open(640, 360);
  const Color background = Color::Hex(0x204060);
  const Color sprite = Color::Hex(0xE0C020);
  const Color line = Color::Hex(0xD02020);
  const Color panel = Color::Hex(0x30A060);

  Camera& cam = Camera::CreateMain();  // at (0, 0, -10) looking at the map plane z = 0
  cam.backgroundColor = background;
  GameObject& map = GameObject::Create("Sprite");
  map.transform().SetPosition({-3, 0, 0});
  map.AddComponent<SpriteRenderer>().sprite = Sprite::Whole(Solid(*renderer, 100, 100, sprite));
  LineRenderer& path = GameObject::Create("Path").AddComponent<LineRenderer>();
  path.SetPositions({{1, -2, 0}, {4, -2, 0}});
  path.SetWidth(0.3f);
  path.SetColor(line);

  Canvas& hud = WidgetFactory::MakeCanvas("HUD");
  Image& box = WidgetFactory::MakePanel(hud.gameObject(), "Panel", {600, 400}, panel);
  box.rectTransform().SetAnchor({1, 1}).SetPivot({1, 1}).SetAnchoredPosition({-40, -40});
  Text& label = WidgetFactory::MakeText(box.gameObject(), "Title", "Hola, Anglès! Castellà ∞",
                                        Style::headingSize, Style::ink);
  label.rectTransform().Stretch(20, 200, 20, 20);
  WidgetFactory::MakeButton(box.gameObject(), "Play", "Juga")
      .rectTransform()
      .SetAnchor({0.5f, 0})
      .SetPivot({0.5f, 0})
      .SetAnchoredPosition({0, 30});

  engine->Frame(1 / 60.f);
  std::string file = OutputPath("screenshot-scene.png");
  ASSERT_TRUE(renderer->SaveScreenshot(file));
  Picture shot(file);
  ASSERT_TRUE(shot.ok());
  ASSERT_EQ(shot.width(), 640);
  ASSERT_EQ(shot.height(), 360);

  EXPECT_TRUE(Close(shot.At(5, 355), FromColor(background)));
  // A one-unit sprite at x = -3 lies left of the centre; a unit is 360 / (2 tan 30°) / 10 pixels.
  float unit = 360.f / (2 * std::tan(30 * 3.14159265f / 180)) / 10;
  EXPECT_TRUE(Close(shot.At(int(320 - 3 * unit), 180), FromColor(sprite)));
  EXPECT_TRUE(Close(shot.At(int(320 + 2.5f * unit), int(180 + 2 * unit)), FromColor(line)));
  // The panel: 600 × 400 layout units, 40 from the top right, at a third of the size.
  EXPECT_TRUE(Close(shot.At(640 - 14 - 100, 14 + 60), FromColor(panel), 10));
  // The label is not blank: dark pixels inside its rectangle.
  int ink = 0;
  for (int y = 20; y < 80; ++y)
    for (int x = 440 - 200 + 10; x < 640 - 20; ++x)
      if (shot.At(x, y).r < 90 && shot.At(x, y).g < 90) ++ink;
  EXPECT_GT(ink, 100);
}

TEST_F(Screenshot, APictureManyScreensWideShowsTheRightPartAndMirrorsStayMirrored) {
  Open(640, 360);
  Camera::CreateMain();
  // Left half red, right half blue, stretched to four screens wide and tinted, as a zoomed map.
  std::vector<std::uint8_t> px;
  for (int i = 0; i < 200; ++i)
    px.insert(px.end(), {std::uint8_t(i < 100 ? 255 : 0), 0, std::uint8_t(i < 100 ? 0 : 255), 255});
  TexturePtr halves = renderer->CreateTexture(200, 1, px);
  GameObject& ground = GameObject::Create("Ground");
  ground.transform().SetLocalScale({30, 6000, 1});
  auto& sprite = ground.AddComponent<SpriteRenderer>();
  sprite.sprite = Sprite::Whole(halves);
  sprite.color = {1, 1, 1, 0.99f};

  for (bool mirrored : {false, true}) {
    ground.transform().SetLocalScale({mirrored ? -30.f : 30.f, 6000, 1});
    engine->Frame(1 / 60.f);
    engine->Frame(1 / 60.f);  // the second frame draws from the cached copy
    std::string file = OutputPath("screenshot-zoomed.png");
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    Picture shot(file);
    ASSERT_TRUE(shot.ok());
    Rgba left = shot.At(100, 180), right = shot.At(540, 180);
    EXPECT_EQ(left.r > 200, !mirrored) << "mirrored " << mirrored;
    EXPECT_EQ(right.b > 200, !mirrored) << "mirrored " << mirrored;
    EXPECT_EQ(left.b > 200, mirrored) << "mirrored " << mirrored;
  }
}

// A see-through veil over the whole screen is blended the same in every frame, drawn the slow way
// at first and from a cached plain picture once it has stayed.
TEST_F(Screenshot, ASeeThroughVeilBlendsTheSameInEveryFrame) {
  Open(640, 360);
  const Color under = Color::Hex(0x204060);
  const Color veil{1, 0.5f, 0, 0.35f};
  const Rgba expected{int(std::lround(0x20 * 0.65 + 255 * 0.35)),
                      int(std::lround(0x40 * 0.65 + 128 * 0.35)), int(std::lround(0x60 * 0.65)),
                      255};
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    renderer->Clear(under);
    renderer->DrawQuad(nullptr, {Vector2{0, 0}, {640, 0}, {640, 360}, {0, 360}}, {0, 0, 1, 1},
                       veil);
    std::string file = OutputPath("screenshot-veil.png");
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    Picture shot(file);
    ASSERT_TRUE(shot.ok());
    EXPECT_TRUE(Close(shot.At(10, 10), expected, 3));
    EXPECT_TRUE(Close(shot.At(630, 350), expected, 3));
  }
}

// A path of triangles that keeps its shape while it moves is copied from a picture of it drawn
// once; it must look as it did when drawn afresh, in colour and in place.
TEST_F(Screenshot, AShapeMovedAsAWholeLooksTheSameFromItsCopy) {
  Open(640, 360);
  const Color under = Color::Hex(0x204060);
  const Color ink = Color::Hex(0xE08020);
  auto drawAt = [&](Vector2 at) {
    std::vector<Vertex> v;
    std::vector<int> idx;
    // A zigzag band, as a path of eight segments, eight pixels wide.
    for (int i = 0; i <= 8; ++i) {
      Vector2 p = at + Vector2{float(i) * 30, (i % 2) * 40.f};
      v.push_back({p + Vector2{0, -4}, ink, {}});
      v.push_back({p + Vector2{0, 4}, ink, {}});
      if (i > 0) idx.insert(idx.end(), {2 * i - 2, 2 * i - 1, 2 * i, 2 * i - 1, 2 * i + 1, 2 * i});
    }
    renderer->Clear(under);
    renderer->DrawTriangles(nullptr, v, idx);
    std::string file = OutputPath("screenshot-shape.png");
    EXPECT_TRUE(renderer->SaveScreenshot(file));
    return std::make_unique<Picture>(file);
  };
  const Vector2 first{40.25f, 60}, moved{40.25f + 210, 60 + 150};
  auto fresh = drawAt(first);
  drawAt(first);  // seen twice running: from now on it is copied
  auto copied = drawAt(moved);
  ASSERT_TRUE(fresh->ok() && copied->ok());
  int inked = 0, differ = 0;
  for (int y = 40; y < 120; ++y)
    for (int x = 30; x < 290; ++x) {
      Rgba a = fresh->At(x, y), b = copied->At(x + 210, y + 150);
      inked += Close(a, FromColor(ink), 10);
      differ += !Close(a, b, 10);
    }
  EXPECT_GT(inked, 6 * 240);
  EXPECT_LT(differ, inked / 20);  // at most the edge pixels of a half-pixel shift
}

}  // namespace
}  // namespace camins::test
