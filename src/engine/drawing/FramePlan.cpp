/*
 * Turns the scene tree into the ordered list of steps that make up one frame. A first walk over
 * the object trees gathers cameras, drawables and root canvases with their placements; the plan
 * then picks the main camera, filters and sorts what it and its stacked cameras see, and appends
 * the screen overlays. An overlay's contents are expanded on request, by a second walk below its
 * canvas that also narrows the clip. Steps point into the scene's canvas list, so the scene must
 * outlive the plan and its canvas list must not grow meanwhile.
 */
#include "engine/drawing/FramePlan.h"

#include <algorithm>
#include <tuple>

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/drawing/Drawable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace camins {

namespace {

// One walker visits all roots, so `order` keeps counting from one tree to the next and gives a
// single hierarchy order for the whole frame.
struct Walker {
  FrameScene& out;
  bool overlaysOnly = false;  // cameras and overlays, placed by the caller
  std::size_t order = 0;

  // Visits depth first, parent before children, and skips the whole branch of an inactive or dying
  // object. `inOverlay` is passed by value: setting it covers the rest of this object's components
  // and its descendants, but not its siblings.
  void Visit(GameObject& o, const Affine& parent, bool inOverlay) {
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    Affine world = overlaysOnly ? parent : parent * Affine::Local(o.transform());
    std::size_t here = order++;
    for (auto& c : o.components()) {
      Component* comp = c.get();
      if (!comp->enabled()) continue;
      if (overlaysOnly) {
        if (auto* cv = dynamic_cast<Canvas*>(comp)) {
          if (!inOverlay) {
            out.canvases.push_back({cv, world, here});
            // From here down a further canvas is not listed as a root of its own; its widgets are
            // reached by WalkOverlay from this one.
            inOverlay = true;
          }
        } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
          out.cameras.push_back(cam);
        }
      } else if (auto* d = dynamic_cast<Drawable*>(comp)) {
        // A drawable below a canvas is left out here because WalkOverlay finds it again among the
        // widgets; listing it would draw it twice.
        if (!inOverlay) out.drawables.push_back({d, world, here});
      } else if (auto* cv = dynamic_cast<Canvas*>(comp)) {
        if (!inOverlay) {
          out.canvases.push_back({cv, world, here});
          inOverlay = true;
        }
      } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
        out.cameras.push_back(cam);
      } else if (auto* v = dynamic_cast<VirtualCamera*>(comp)) {
        out.virtualCameras.push_back(v);
      } else if (auto* b = dynamic_cast<CameraBrain*>(comp)) {
        out.brains.push_back(b);
      }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) Visit(*o.GetChild(i), world, inOverlay);
  }
};

// The range check comes first because shifting a 32-bit mask by a negative amount or by 32 and
// more is undefined; such a layer is seen by no camera. Layer 3 with mask 8 gives 8 >> 3 & 1 = 1,
// so it is seen.
bool Sees(const Camera& cam, int layer) {
  return layer >= 0 && layer < 32 && (cam.cullingMask >> unsigned(layer) & 1u) != 0;
}

// Appends the items in hierarchy order, parents before children, so that children are painted over
// them. `clip` is a copy for this branch, so a mask narrows it for its descendants and leaves
// siblings alone.
void WalkOverlay(GameObject& o, const Affine& world, std::optional<Rect> clip,
                 const Projector& projector, std::vector<OverlayItem>& out) {
  if (!o.activeInHierarchy() || o.destroyPending()) return;
  RectMask* mask = nullptr;
  for (auto& c : o.components()) {
    Component* comp = c.get();
    if (!comp->enabled()) continue;
    // The item takes the clip as it came from the parent: a mask on this same object does not cut
    // the object's own graphics, just its children.
    if (dynamic_cast<Graphic*>(comp) || dynamic_cast<Drawable*>(comp))
      out.push_back({comp, world, clip});
    else if (auto* m = dynamic_cast<RectMask*>(comp))
      mask = m;
  }
  if (mask) {
    if (auto* rt = o.GetComponent<RectTransform>()) {
      Rect r = rt->rect();
      Vector3 corners[4] = {{r.xMin(), r.yMin(), 0},
                            {r.xMax(), r.yMin(), 0},
                            {r.xMax(), r.yMax(), 0},
                            {r.xMin(), r.yMax(), 0}};
      // The clip is the upright box around the four projected corners, so a rotated mask clips to
      // its bounding box rather than to its slanted edges. The huge start values give way to the
      // first corner.
      Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
      for (const Vector3& c : corners) {
        Vector2 p;
        projector.ToPixels(world.Point(c), p);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
      Rect own = Rect::MinMax(lo, hi);
      // Nested masks intersect: pixels 0 to 100 inside 50 to 200 leave 50 to 100. Without an outer
      // clip the mask's own box is the whole clip.
      clip = clip ? Rect::Intersect(*clip, own) : own;
    }
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    GameObject& child = *o.GetChild(i);
    WalkOverlay(child, world * Affine::Local(child.transform()), clip, projector, out);
  }
}

}  // namespace

// With `overlaysOnly` the canvases come back with an identity placement, to be filled in before
// they are projected.
FrameScene FrameScene::Collect(bool overlaysOnly) {
  FrameScene scene;
  Walker walker{scene, overlaysOnly};
  for (Scene* s : Engine::Current().scenes().AllScenes())
    for (std::size_t i = 0; i < s->roots().size(); ++i)
      walker.Visit(*s->roots()[i], Affine::Identity(), false);
  return scene;
}

// The first camera tagged "MainCamera" in walk order wins. Without one no camera step is made, and
// just the screen overlays remain.
FramePlan::FramePlan(const FrameScene& scene, Vector2 screen) : screen_(screen) {
  Camera* main = nullptr;
  for (Camera* c : scene.cameras)
    if (c->gameObject().CompareTag("MainCamera")) {
      main = c;
      break;
    }
  if (main) {
    hasMainCamera_ = true;
    Rect viewport = main->pixelRect();
    AddCamera(scene, *main, viewport, true);
    // Stacked cameras follow in list order, within the main camera's viewport and without a clear,
    // so they paint over its picture. A reference to a destroyed camera yields null and is passed
    // over.
    for (const WeakRef<Camera>& ref : main->cameraStack) {
      Camera* overlay = ref.Get();
      if (overlay && overlay != main && overlay->isActiveAndEnabled())
        AddCamera(scene, *overlay, viewport, false);
    }
  }
  // Screen overlays last, by sorting order; camera overlays whose camera is gone join them.
  std::vector<const PlacedCanvas*> screenCanvases;
  for (const PlacedCanvas& pc : scene.canvases) {
    const Canvas& c = *pc.canvas;
    bool loose = c.renderMode == CanvasRenderMode::ScreenSpaceCamera && !c.worldCamera;
    if (c.renderMode == CanvasRenderMode::ScreenSpaceOverlay || loose)
      screenCanvases.push_back(&pc);
  }
  // The sort must be stable: canvases with equal sorting orders stay in the hierarchy order in
  // which they were collected.
  std::stable_sort(screenCanvases.begin(), screenCanvases.end(),
                   [](const PlacedCanvas* a, const PlacedCanvas* b) {
                     return a->canvas->sortingOrder < b->canvas->sortingOrder;
                   });
  for (const PlacedCanvas* pc : screenCanvases) {
    DrawStep step{DrawStep::Kind::Overlay, Projector::Flat(screen_.y), std::nullopt, {}, {}, pc};
    steps_.push_back(std::move(step));
  }
}

// Adds one camera's steps from back to front: an optional clear, its world drawables, the world
// canvases it sees, then the canvases tied to it. `viewport` replaces the view's own rectangle, so
// a stacked camera projects into the main camera's area.
void FramePlan::AddCamera(const FrameScene& scene, Camera& camera, const Rect& viewport,
                          bool base) {
  CameraView view = camera.View();
  view.pixelRect = viewport;
  Projector projector = Projector::Through(view, screen_.y);
  Rect clip = viewport;
  if (base && camera.clearWithBackground)
    steps_.push_back(
        {DrawStep::Kind::ClearViewport, projector, clip, camera.backgroundColor, {}, nullptr});

  DrawStep world{DrawStep::Kind::World, projector, clip, {}, {}, nullptr};
  for (const PlacedDrawable& d : scene.drawables)
    if (Sees(camera, d.drawable->layer)) world.drawables.push_back(d);
  // Lower sorting orders first; within one, far before near; then hierarchy order.
  std::vector<std::tuple<int, float, std::size_t, std::size_t>> keys;
  for (std::size_t i = 0; i < world.drawables.size(); ++i) {
    const PlacedDrawable& d = world.drawables[i];
    // Depth is negated so that an ascending sort puts the far first: depths 10 and 4 become -10
    // and -4, and -10 comes first. The index at the end finds the drawable again after sorting.
    keys.emplace_back(d.drawable->sortingOrder, -projector.Depth(d.world.origin), d.order, i);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<PlacedDrawable> sorted;
  for (auto& k : keys) sorted.push_back(world.drawables[std::get<3>(k)]);
  world.drawables = std::move(sorted);
  steps_.push_back(std::move(world));

  std::vector<const PlacedCanvas*> worldCanvases, cameraCanvases;
  for (const PlacedCanvas& pc : scene.canvases) {
    const Canvas& c = *pc.canvas;
    if (c.renderMode == CanvasRenderMode::WorldSpace && Sees(camera, c.layer))
      worldCanvases.push_back(&pc);
    else if (c.renderMode == CanvasRenderMode::ScreenSpaceCamera && c.worldCamera.Get() == &camera)
      cameraCanvases.push_back(&pc);
  }
  std::stable_sort(worldCanvases.begin(), worldCanvases.end(),
                   [&](const PlacedCanvas* a, const PlacedCanvas* b) {
                     if (a->canvas->sortingOrder != b->canvas->sortingOrder)
                       return a->canvas->sortingOrder < b->canvas->sortingOrder;
                     // Greater depth goes first, as for the drawables; equal depths keep hierarchy
                     // order through the stable sort.
                     return projector.Depth(a->world.origin) > projector.Depth(b->world.origin);
                   });
  std::stable_sort(cameraCanvases.begin(), cameraCanvases.end(),
                   [](const PlacedCanvas* a, const PlacedCanvas* b) {
                     return a->canvas->sortingOrder < b->canvas->sortingOrder;
                   });
  for (const PlacedCanvas* pc : worldCanvases)
    steps_.push_back({DrawStep::Kind::Overlay, projector, clip, {}, {}, pc});
  // These are laid out flat on the screen like screen overlays, yet stay clipped to the camera's
  // viewport.
  for (const PlacedCanvas* pc : cameraCanvases)
    steps_.push_back({DrawStep::Kind::Overlay, Projector::Flat(screen_.y), clip, {}, {}, pc});
}

// Returns an empty list for a step that is not an overlay. The walk starts from the step's clip,
// so masks can narrow the viewport but not reach beyond it.
std::vector<OverlayItem> FramePlan::OverlayItems(const DrawStep& step) {
  std::vector<OverlayItem> out;
  if (step.kind != DrawStep::Kind::Overlay || !step.canvas) return out;
  WalkOverlay(step.canvas->canvas->gameObject(), step.canvas->world, step.clip, step.projector,
              out);
  return out;
}

}  // namespace camins
