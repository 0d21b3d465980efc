/*
 * Runs a frame from layout to pixels, and answers touches from the same plan. Drawing collects the
 * scene, lays out its canvases, lets the camera brains apply, refreshes the canvas placements, and
 * then builds the plan and paints its steps in order. Hit testing builds a lighter plan and reads
 * it backwards, so that what was painted last is found first. Two small mask pictures and a cache
 * of shared textures are made on first use and kept by the service.
 */
#include "engine/drawing/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/cameras/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/Drawable.h"
#include "engine/drawing/FramePlan.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Style.h"

namespace camins {

namespace {
// The service that Current() returns; constructors and destructors keep it as a stack through
// `previous_`.
Graphics* current = nullptr;

// Works from the top down: an object's rectangle is synced and its groups applied before its
// children are visited, so a child syncs after its parent's groups have run.
void LayoutTree(GameObject& o) {
  if (!o.activeInHierarchy() || o.destroyPending()) return;
  if (auto* rt = o.GetComponent<RectTransform>()) rt->Sync();
  for (auto* group : o.GetComponents<LayoutGroup>())
    if (group->enabled()) group->Apply();
  for (std::size_t i = 0; i < o.childCount(); ++i) LayoutTree(*o.GetChild(i));
}

// A white picture whose alpha is given per pixel by `coverage(x, y)` (pixel centres).
template <class F>
TexturePtr MakeMask(Renderer& r, int w, int h, F coverage) {
  // Starting at 255 throughout makes the picture white and opaque, so the loop has just the alpha
  // byte to write.
  std::vector<std::uint8_t> px(std::size_t(w * h * 4), 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float a = std::clamp(coverage(float(x) + 0.5f, float(y) + 0.5f), 0.f, 1.f);
      px[std::size_t((y * w + x) * 4 + 3)] = std::uint8_t(std::lround(a * 255));
    }
  return r.CreateTexture(w, h, px);
}
}  // namespace

// Takes over as the current service and remembers the one before it. Nested services must
// therefore be destroyed in reverse order, or `current` would be left on the wrong one.
Graphics::Graphics(Renderer& renderer)
    : emptyColor(Style::background), renderer_(renderer), previous_(current) {
  current = this;
}

Graphics::~Graphics() {
  current = previous_;
}

Graphics& Graphics::Current() {
  if (!current) {
    std::fprintf(stderr, "camins: drawing is used before the drawing service exists\n");
    std::abort();
  }
  return *current;
}

bool Graphics::HasCurrent() {
  return current != nullptr;
}

Vector2 Graphics::screenSize() const {
  return {float(renderer_.width()), float(renderer_.height())};
}

void Graphics::LayoutScene(const FrameScene& scene) {
  for (const PlacedCanvas& pc : scene.canvases) LayoutTree(pc.canvas->gameObject());
}

// Placements gathered by Collect are from before layout and camera moves, or identity for an
// overlays-only scene, so they are computed afresh from the transforms.
void Graphics::RefreshCanvasPlacements(FrameScene& scene) {
  for (PlacedCanvas& pc : scene.canvases) pc.world = Affine::World(pc.canvas->transform());
}

void Graphics::UpdateLayout() {
  LayoutScene(FrameScene::Collect());
}

void Graphics::UpdateCameras(float deltaTime) {
  FrameScene scene = FrameScene::Collect();
  for (CameraBrain* b : scene.brains) b->Apply(scene.virtualCameras, deltaTime);
}

// The order matters: the plan reads the camera views and canvas placements when it is built, so
// layout, brains and the refresh must come before it.
void Graphics::Draw(Engine& engine) {
  FrameScene scene = FrameScene::Collect();
  LayoutScene(scene);
  for (CameraBrain* b : scene.brains) b->Apply(scene.virtualCameras, engine.clock().deltaTime);
  RefreshCanvasPlacements(scene);
  const Vector2 screen = screenSize();
  FramePlan plan(scene, screen);
  renderer_.SetClip(nullptr);
  // A first camera that clears the whole screen with an opaque colour clears it for the frame: one
  // full-screen fill rather than two, which a software renderer feels.
  const std::vector<DrawStep>& steps = plan.steps();
  // Alpha below 1 does not count, since such a colour has to blend over what lies beneath, and
  // neither does a viewport that leaves part of the screen uncovered.
  const bool cleared = !steps.empty() && steps[0].kind == DrawStep::Kind::ClearViewport &&
                       steps[0].clearColor.a >= 1 && steps[0].clip && steps[0].clip->x <= 0 &&
                       steps[0].clip->y <= 0 && steps[0].clip->xMax() >= screen.x &&
                       steps[0].clip->yMax() >= screen.y;
  renderer_.Clear(cleared                ? steps[0].clearColor
                  : plan.hasMainCamera() ? Color::Black()
                                         : emptyColor);
  still_.NextFrame(renderer_);
  bool firstWorld = true;
  for (std::size_t i = cleared ? 1 : 0; i < steps.size(); ++i) {
    const DrawStep& step = steps[i];
    renderer_.SetClip(step.clip ? &*step.clip : nullptr);
    switch (step.kind) {
      case DrawStep::Kind::ClearViewport: {
        Rect r = *step.clip;
        Quad q{Vector2{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
        renderer_.DrawQuad(nullptr, q, {0, 0, 1, 1}, step.clearColor);
        break;
      }
      case DrawStep::Kind::World: {
        // The main camera's still world, over the clear colour that it replaces.
        std::size_t from = 0;
        // Returns the index of the first drawable still to be painted here. It is used for the
        // first world step alone, and only after a full clear, because its picture includes the
        // clear colour.
        if (firstWorld && cleared) from = still_.Draw(renderer_, *this, step, steps[0].clearColor);
        firstWorld = false;
        for (std::size_t k = from; k < step.drawables.size(); ++k) {
          const PlacedDrawable& d = step.drawables[k];
          d.drawable->Paint({renderer_, step.projector, *this, d.world});
        }
        break;
      }
      case DrawStep::Kind::Overlay: {
        const std::optional<Rect>* clip = &step.clip;
        for (const OverlayItem& item : FramePlan::OverlayItems(step)) {
          // The clip is set again only when it changes from one item to the next. `clip` may point
          // into the item list, which the range-for keeps alive until the loop ends.
          if (item.clip != *clip) {
            clip = &item.clip;
            renderer_.SetClip(item.clip ? &*item.clip : nullptr);
          }
          PaintContext ctx{renderer_, step.projector, *this, item.world};
          if (auto* g = dynamic_cast<Graphic*>(item.component))
            g->Paint(ctx);
          else if (auto* d = dynamic_cast<Drawable*>(item.component))
            d->Paint(ctx);
        }
        break;
      }
    }
  }
  renderer_.SetClip(nullptr);
}

// Runs no layout, so it tests the rectangles as they were last laid out. Steps and items are both
// read in reverse, which puts the topmost hit first.
std::vector<Graphic*> Graphics::RaycastAll(Vector2 screenPoint) {
  // Only overlays take touches: the world's drawables (a map's thousand) need no sorting here.
  FrameScene scene = FrameScene::Collect(true);
  RefreshCanvasPlacements(scene);
  FramePlan plan(scene, screenSize());
  Vector2 p = screenPoint;
  std::vector<Graphic*> hits;
  const auto& steps = plan.steps();
  for (auto s = steps.rbegin(); s != steps.rend(); ++s) {
    if (s->kind != DrawStep::Kind::Overlay) continue;
    auto items = FramePlan::OverlayItems(*s);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      auto* g = dynamic_cast<Graphic*>(it->component);
      if (!g || !g->raycastTarget) continue;
      // A part of a widget that its masks cut away takes no touch.
      if (it->clip && !it->clip->Contains(p)) continue;
      auto* rt = g->gameObject().GetComponent<RectTransform>();
      if (!rt) continue;
      Quad q;
      PaintContext ctx{renderer_, s->projector, *this, it->world};
      if (ctx.QuadOf(rt->rect(), q) && QuadContains(q, p)) hits.push_back(g);
    }
  }
  return hits;
}

// Alpha is 1 - d², with d the distance from the centre in radii: 1 at the centre, 0.75 halfway
// out, 0 at the rim. In the corners it goes negative and is clamped to 0.
const Sprite& Graphics::DotSprite() {
  if (!dot_) {
    const int n = 32;
    dot_ = Sprite::Whole(MakeMask(renderer_, n, n, [&](float x, float y) {
      float d = std::hypot(x - n / 2.f, y - n / 2.f) / (n / 2.f);
      return 1.f - d * d;
    }));
  }
  return dot_;
}

// The map holds weak references, so a texture is freed with its last user and loaded again when
// next asked for. A null result is not remembered either: the next call tries again. The reference
// `held` stays valid even if `load` adds other entries, as unordered_map does not move its
// elements.
TexturePtr Graphics::SharedPicture(const std::string& file,
                                   const std::function<TexturePtr()>& load) {
  std::weak_ptr<Texture>& held = shared_[file];
  if (TexturePtr t = held.lock()) return t;
  TexturePtr t = load();
  held = t;
  return t;
}

// Alpha falls from 1 to 0 between radius - 0.5 and radius + 0.5 from a corner's centre, and is one
// half at the radius itself. The border equals the radius, so slicing stretches the straight parts
// and leaves the corners round.
const Sprite& Graphics::RoundedSprite() {
  if (!rounded_) {
    const int n = 96;
    const float radius = Style::cornerRadius;
    rounded_ = Sprite::Whole(MakeMask(renderer_, n, n, [&](float x, float y) {
      // Distance outside the inner rectangle, antialiased over one pixel.
      float dx = std::max({radius - x, x - (n - radius), 0.f});
      float dy = std::max({radius - y, y - (n - radius), 0.f});
      return radius + 0.5f - std::hypot(dx, dy);
    }));
    rounded_.border = {radius, radius, radius, radius};
  }
  return rounded_;
}

}  // namespace camins
