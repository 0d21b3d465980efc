// The drawing service: once per frame, after the tweens, it lays out the widget overlays, gives
// the main camera the view of the live virtual camera, and draws the frame through the renderer
// (the SDL back end, or the null one in tests). It also answers which widget is under a screen
// point. One service draws at a time; game code reaches it through Current(). The owner adds it
// to the engine's services, and keeps it alive until the engine and its scenes are gone.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameService.h"
#include "engine/drawing/Renderer.h"
#include "engine/drawing/Sprite.h"
#include "engine/drawing/StillLayer.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace camins {

class Engine;
class Graphic;
struct FrameScene;

class Graphics : public FrameService {
 public:
  explicit Graphics(Renderer& renderer);
  ~Graphics() override;
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  static Graphics& Current();
  static bool HasCurrent();

  Renderer& renderer() { return renderer_; }
  FontEngine& fonts() { return renderer_.fonts(); }
  // Output size in pixels.
  Vector2 screenSize() const;
  // What shows where no camera draws (a menu made of overlays only).
  Color emptyColor;
  // A run that steps game time frame by frame (headless, scripted): a frame waits for the
  // worker's pictures it is to take, so that the run meets the same frames every time.
  bool waitForWorker = false;

  void Draw(Engine& engine) override;
  // A frame drawn roughly asks for one more, so that a screen never rests on it.
  bool Busy() const override { return renderer_.DrewStandIns(); }
  void Settle() override { renderer_.WaitForDecodes(); }
  // The parts of a frame, for tests and for callers that need them out of turn.
  void UpdateLayout();
  void UpdateCameras(float deltaTime);

  // The frame drawn so far as a PNG file (the automation driver's `screenshot`); false, with a
  // log line, when it cannot be written.
  bool Screenshot(const std::string& pngPath) { return renderer_.SaveScreenshot(pngPath); }
  const StillLayer& stillLayer() const { return still_; }

  // Shown touch-target graphics under a screen point (pixels from the top left), topmost first.
  std::vector<Graphic*> RaycastAll(Vector2 screenPoint);

  // Pictures made once per back end: a soft round dot, a white rounded rectangle for slicing.
  const Sprite& DotSprite();
  const Sprite& RoundedSprite();

  // A packaged picture file decoded once for as long as anything holds it: screens repeat their
  // icons, rings and backgrounds many times over.
  TexturePtr SharedPicture(const std::string& file, const std::function<TexturePtr()>& load);

 private:
  static void LayoutScene(const FrameScene& scene);
  static void RefreshCanvasPlacements(FrameScene& scene);

  Renderer& renderer_;
  Graphics* previous_;
  Sprite dot_;
  Sprite rounded_;
  StillLayer still_;
  std::unordered_map<std::string, std::weak_ptr<Texture>> shared_;
};

}  // namespace camins
