#include "engine/drawing/StillLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/drawing/Drawable.h"
#include "engine/drawing/FramePlan.h"
#include "engine/drawing/LookHash.h"
#include "engine/drawing/Renderer.h"

namespace camins {

namespace {
// The margin drawn round the screen, as a part of its longer side: how far a pan goes before the
// layer is drawn again.
constexpr float kMargin = 0.1f;
// Scaled up further than this, the layer's pixels would show.
constexpr float kMaxScale = 1.4f;
// Unused for this many frames (a map at rest, a scene built behind its loading panel), its
// pixels go: the next move draws it anew anyway.
constexpr int kKeepFrames = 2;

bool SameView(const CameraView& a, const CameraView& b) {
  return a.position == b.position && a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
         a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w &&
         a.fieldOfView == b.fieldOfView && a.pixelRect == b.pixelRect;
}
}  // namespace

std::optional<StillLayer::Placement> StillLayer::PlaceUnder(const Projector& now,
                                                            Vector3 anchor) const {
  const CameraView& from = layerProjector_->view();
  const CameraView& to = now.view();
  if (from.rotation.x != to.rotation.x || from.rotation.y != to.rotation.y ||
      from.rotation.z != to.rotation.z || from.rotation.w != to.rotation.w)
    return std::nullopt;
  // Three points of the plane facing the camera through the world's first still part: a move and
  // a zoom map them alike.
  const Vector3 right = to.rotation * Vector3(4, 0, 0), up = to.rotation * Vector3(0, 4, 0);
  Vector2 a0, a1, b0, b1, c0, c1;
  if (!layerProjector_->ToPixels(anchor, a0) || !now.ToPixels(anchor, a1) ||
      !layerProjector_->ToPixels(anchor + right, b0) || !now.ToPixels(anchor + right, b1) ||
      !layerProjector_->ToPixels(anchor + up, c0) || !now.ToPixels(anchor + up, c1))
    return std::nullopt;
  const float span = std::fabs(b0.x - a0.x);
  if (span < 1e-3f) return std::nullopt;
  Placement p{std::fabs(b1.x - a1.x) / span, {}};
  p.offset = a1 - a0 * p.scale;
  const Vector2 c = c0 * p.scale + p.offset;
  if (std::fabs(c.x - c1.x) > 0.25f || std::fabs(c.y - c1.y) > 0.25f) return std::nullopt;
  return p;
}

void StillLayer::NextFrame(Renderer& renderer) {
  // Gone with the world it showed, or after a while at rest.
  if (layerProjector_ && (!sawStill_ || ++unused_ > kKeepFrames)) Forget(renderer);
  if (!sawStill_) lastView_.reset();
  sawStill_ = false;
}

void StillLayer::Forget(Renderer& renderer) {
  if (layerProjector_) renderer.DropStillLayer();
  layerProjector_.reset();
  unused_ = 0;
}

std::size_t StillLayer::Draw(Renderer& renderer, Graphics& graphics, const DrawStep& step,
                             Color clear) {
  shown_ = false;
  if (!renderer.HasStillLayer() || !step.projector.perspective()) return 0;
  const CameraView& view = step.projector.view();
  const int w = renderer.width(), h = renderer.height();
  if (view.pixelRect != Rect{0, 0, float(w), float(h)}) return 0;
  // The leading still parts, and what they look like.
  LookHash look;
  std::size_t count = 0;
  for (const PlacedDrawable& d : step.drawables) {
    if (!d.drawable->still || !d.drawable->HashLook(look)) break;
    look.Mix(static_cast<const void*>(d.drawable));
    look.Mix(d.world);
    ++count;
  }
  look.Mix(std::uint64_t(count));
  sawStill_ = count > 0;
  // A world's first frame (the one that builds it) is drawn as it is, at rest.
  const bool atRest = !lastView_ || SameView(*lastView_, view);
  lastView_ = view;
  // At rest the world is drawn as it always is, sharp.
  if (count == 0 || atRest) return 0;

  const Vector3 anchor = step.drawables.front().world.origin;
  std::optional<Placement> place;
  if (layerProjector_ && look.value == hash_ && width_ == w && height_ == h)
    place = PlaceUnder(step.projector, anchor);
  const auto covers = [&](const Placement& p) {
    const float lw = float(w + 2 * margin_) * p.scale, lh = float(h + 2 * margin_) * p.scale;
    return p.scale <= kMaxScale && p.offset.x <= 0 && p.offset.y <= 0 &&
           p.offset.x + lw >= float(w) && p.offset.y + lh >= float(h);
  };
  if (!place || !covers(*place)) {
    // Drawn again at this view, the screen in the middle of it.
    const int margin = int(std::lround(kMargin * float(std::max(w, h))));
    CameraView wide = view;
    const float grow = float(h + 2 * margin) / float(h);
    wide.fieldOfView = 2 * std::atan(std::tan(view.fieldOfView * 0.5f * 3.14159265f / 180) * grow) *
                       180 / 3.14159265f;
    wide.pixelRect = {0, 0, float(w + 2 * margin), float(h + 2 * margin)};
    if (!renderer.BeginStillLayer(w + 2 * margin, h + 2 * margin, clear)) return 0;
    const Projector projector = Projector::Through(wide, float(h + 2 * margin));
    for (std::size_t i = 0; i < count; ++i) {
      const PlacedDrawable& d = step.drawables[i];
      d.drawable->Paint({renderer, projector, graphics, d.world});
    }
    renderer.EndStillLayer();
    renderer.SetClip(step.clip ? &*step.clip : nullptr);
    layerProjector_ = projector;
    hash_ = look.value;
    width_ = w, height_ = h, margin_ = margin;
    ++redraws_;
    place = Placement{1, {-float(margin), -float(margin)}};
  }
  renderer.ShowStillLayer(place->scale, place->offset);
  unused_ = 0;
  shown_ = true;
  return count;
}

}  // namespace camins
