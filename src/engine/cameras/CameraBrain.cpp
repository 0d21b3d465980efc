/*
 * Picks the live virtual camera each frame and writes its view to the camera on the same object.
 * Apply places the virtual cameras, notes their state for Animating, chooses one, and then shows
 * its state or a blend towards it. The blend starts from the view currently on the object, so a
 * change in mid-blend continues from there without a jump.
 */
#include "engine/cameras/CameraBrain.h"

#include <algorithm>

#include "engine/cameras/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace camins {

VirtualCamera* CameraBrain::Choose(const std::vector<VirtualCamera*>& cameras) {
  std::map<const VirtualCamera*, std::uint64_t> seen;
  for (VirtualCamera* c : cameras) {
    auto it = shownSince_.find(c);
    // Cameras missing from this frame's list are not carried over, so one that is hidden and shown
    // again gets a newer number and wins a tie on priority.
    seen[c] = it != shownSince_.end() ? it->second : ++serial_;
  }
  shownSince_.swap(seen);
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : cameras)
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && shownSince_[c] > shownSince_[best]))
      best = c;
  return best;
}

CameraState CameraBrain::Current() const {
  Camera* cam = gameObject().GetComponent<Camera>();
  // Without a Camera component the field of view falls back to 60.
  return {transform().position(), transform().rotation(), cam ? cam->fieldOfView : 60.f};
}

void CameraBrain::Show(const CameraState& s) {
  transform().SetPosition(s.position);
  transform().SetRotation(s.rotation);
  if (Camera* cam = gameObject().GetComponent<Camera>()) cam->fieldOfView = s.fieldOfView;
}

bool CameraBrain::Animating() const {
  if (blending_) return true;
  for (const Seen& s : seen_) {
    VirtualCamera* c = s.camera.Get();
    if (!c || c->priority != s.priority || c->isActiveAndEnabled() != s.shown) return true;
  }
  return false;
}

void CameraBrain::Apply(const std::vector<VirtualCamera*>& cameras, float deltaTime) {
  for (VirtualCamera* c : cameras) c->UpdatePlacement(deltaTime);
  seen_.clear();
  for (VirtualCamera* c : cameras)
    seen_.push_back({c->WeakAs<VirtualCamera>(), c->priority, c->isActiveAndEnabled()});
  VirtualCamera* next = Choose(cameras);
  if (!next) {
    // hadLive_ stays set, so the next camera to appear is blended to from the view left on screen.
    live_ = nullptr;
    blending_ = false;
    return;
  }
  if (next != live_.Get()) {
    bool first = !hadLive_;
    hadLive_ = true;
    from_ = Current();
    live_ = next->WeakAs<VirtualCamera>();
    blendTime_ = 0;
    // The very first camera is cut to directly, as there is no earlier view to blend from. A
    // defaultBlend of 0 also cuts and keeps the division below from running.
    blending_ = !first && defaultBlend > 0;
  } else if (blending_) {
    blendTime_ += deltaTime;
  }
  // Checked before showing, so the last frame lands exactly on the target.
  if (blending_ && blendTime_ >= defaultBlend) blending_ = false;
  CameraState target = next->State();
  Show(blending_ ? CameraState::Lerp(from_, target, EaseValue(blendEase, blendTime_ / defaultBlend))
                 : target);
}

}  // namespace camins
