// Sits on the main camera and gives it the view of the live virtual camera. When the live camera
// changes, the view blends from where it was to the new camera over `defaultBlend` seconds.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/animation/Ease.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Component.h"

namespace camins {

class CameraBrain : public Component {
 public:
  float defaultBlend = 2;
  Ease blendEase = Ease::InOutSine;

  VirtualCamera* activeVirtualCamera() const { return live_.Get(); }
  bool isBlending() const { return blending_; }
  // While blending, and when the cameras seen last changed their priorities or shown state since
  // (a hand-over waits for the next drawn frame): a still screen must not sleep through either.
  bool Animating() const override;

  // Once per frame, before drawing, with the shown virtual cameras.
  void Apply(const std::vector<VirtualCamera*>& cameras, float deltaTime);

 private:
  VirtualCamera* Choose(const std::vector<VirtualCamera*>& cameras);
  CameraState Current() const;
  void Show(const CameraState& s);

  struct Seen {
    WeakRef<VirtualCamera> camera;
    int priority;
    bool shown;
  };
  WeakRef<VirtualCamera> live_;
  std::vector<Seen> seen_;
  CameraState from_;
  float blendTime_ = 0;
  bool blending_ = false;
  bool hadLive_ = false;
  // When each camera was last seen becoming shown, to break priority ties.
  std::map<const VirtualCamera*, std::uint64_t> shownSince_;
  std::uint64_t serial_ = 0;
};

}  // namespace camins
