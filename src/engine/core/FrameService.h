// A platform service that takes part in every frame: input, physics notifications and downloads
// before the components update, drawing after the tweens.
#pragma once

namespace camins {

class Engine;

class FrameService {
 public:
  virtual ~FrameService() = default;
  virtual void BeforeUpdate(Engine&) {}
  virtual void Draw(Engine&) {}
  // True while the service has work that needs frames (a download, a touch, an animation).
  virtual bool Busy() const { return false; }
  // Before each frame of a run that steps game time frame by frame (headless): waits for the
  // work the service handed to other threads, so that the run meets the same frames every time.
  virtual void Settle() {}
};

}  // namespace camins
