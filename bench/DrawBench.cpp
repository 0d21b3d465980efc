// One software-rendered 1280 × 720 frame of a test scene: a full-screen picture, 30 sprites,
// 40 lines, 20 text labels and 10 images, with text textures kept between frames.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/LineRenderer.h"
#include "engine/drawing/SpriteRenderer.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/WidgetFactory.h"

namespace {

using namespace camins;

// Fills the RGBA bytes row by row in 32-pixel squares, the parity of the two square numbers
// choosing the shade. At (40, 0) the numbers are 1 and 0, an odd sum, so red is 90, and alpha is
// 128 unless opaque is set. The small sprites therefore have half-transparent squares to blend,
// and the full-screen picture has none.
TexturePtr Checker(Renderer& r, int w, int h, bool opaque) {
  std::vector<std::uint8_t> px;
  px.reserve(std::size_t(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool on = ((x / 32) + (y / 32)) % 2 == 0;
      px.insert(px.end(), {std::uint8_t(on ? 200 : 90), std::uint8_t(150), std::uint8_t(x % 256),
                           std::uint8_t(opaque ? 255 : (on ? 255 : 128))});
    }
  return r.CreateTexture(w, h, px);
}

void BM_DrawFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  sdl::SdlWindow window;
  if (!window.Open({true, 1280, 720, "bench"})) {
    // SkipWithError only marks the run as failed; the return is what keeps the code below from
    // using a window that did not open.
    state.SkipWithError("no SDL surface");
    return;
  }
  sdl::SdlRenderer renderer(window.renderer(), CAMINS_ASSETS_DIR);
  Graphics graphics(renderer);
  Engine engine;
  engine.AddService(graphics);

  Camera::CreateMain();
  Sprite small = Sprite::Whole(Checker(renderer, 64, 64, false));
  for (int i = 0; i < 30; ++i) {
    GameObject& go = GameObject::Create("Sprite" + std::to_string(i));
    // Integer division gives three rows of ten, so sprite 29 lands at (4, 0.5).
    go.transform().SetPosition({float(i % 10) - 5, float(i / 10) - 1.5f, 0});
    go.AddComponent<SpriteRenderer>().sprite = small;
  }
  for (int i = 0; i < 40; ++i) {
    LineRenderer& line = GameObject::Create("Line").AddComponent<LineRenderer>();
    std::vector<Vector3> points;
    for (int k = 0; k < 6; ++k)
      points.push_back({float(k) - 3, float(i % 8) * 0.8f - 3 + 0.3f * std::sin(float(k + i)), 0});
    line.SetPositions(points);
    line.SetWidth(0.08f);
    line.SetColor(Style::danger);
  }

  // The map picture behind everything: one unit further than the rest, filling the view.
  const float depth = 11;
  // Pixels per unit at which 1080 pixels span the height seen at this depth by a 60-degree view,
  // 30 degrees on either side of the axis. That height is 22 × tan 30°, about 12.7 units, so ppu
  // comes to about 85 and the 1920 pixels span about 22.6 units.
  float ppu = 1080.f / (2 * depth * std::tan(30 * 3.14159265f / 180));
  GameObject& map = GameObject::Create("Map");
  map.transform().SetPosition({0, 0, 1});
  map.AddComponent<SpriteRenderer>().sprite =
      Sprite::Whole(Checker(renderer, 1920, 1080, true), {0.5f, 0.5f}, ppu);

  Canvas& hud = WidgetFactory::MakeCanvas("HUD");
  for (int i = 0; i < 20; ++i) {
    Text& t = WidgetFactory::MakeText(hud.gameObject(), "Label" + std::to_string(i),
                                      "Etiqueta número " + std::to_string(i) + " · Castellà",
                                      Style::bodySize);
    t.rectTransform().SetAnchor({0, 1}).SetPivot({0, 1}).SetSizeDelta({600, 50});
    // Two columns of ten, measured from the top left corner: label 19 sits 940 to the right and
    // 940 down.
    t.rectTransform().SetAnchoredPosition({40.f + float(i % 2) * 900, -40.f - float(i / 2) * 100});
  }
  for (int i = 0; i < 10; ++i) {
    Image& img = WidgetFactory::MakePanel(hud.gameObject(), "Image" + std::to_string(i), {150, 150},
                                          Style::accent);
    img.rectTransform().SetAnchor({0, 0}).SetAnchoredPosition({120.f + float(i) * 170, 120});
  }

  // The first frame runs off the clock, so that making the label textures is not counted in the
  // timed frames.
  engine.Frame(1 / 60.f);
  for (auto _ : state) engine.Frame(1 / 60.f);
  // static_cast checks nothing at run time: it relies on this renderer's fonts being an
  // SdlFontEngine.
  state.counters["text_lines_cached"] =
      double(static_cast<sdl::SdlFontEngine&>(renderer.fonts()).cachedLines());
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

}  // namespace
