// The world's still part drawn once into a picture a margin larger than the screen, and that
// picture moved and scaled on the screen while the view pans or zooms: a software renderer
// draws the map's ground, decoration and paths at every new size several times slower. The
// picture is drawn again when the view has left it (an uncovered edge, or a zoom beyond a
// factor), when anything in it changes (a path opening), and the world is drawn as it always was
// once the view holds still, so that a screen at rest is sharp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/cameras/Projector.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace camins {

class Graphics;
class Renderer;
struct DrawStep;

class StillLayer {
 public:
  // Draws the leading drawables of the main camera's world step that are marked still, through
  // the layer where the back end keeps one; returns how many it has drawn (none: the caller
  // draws them all). `clear` is the opaque colour the camera clears the screen with.
  std::size_t Draw(Renderer& renderer, Graphics& graphics, const DrawStep& step, Color clear);
  // Called once a frame, before Draw.
  void NextFrame(Renderer& renderer);
  // Whether the last Draw showed the layer rather than drawing the world.
  bool shown() const { return shown_; }
  // How many times the layer has been drawn.
  std::uint64_t redraws() const { return redraws_; }

 private:
  struct Placement {
    float scale = 1;
    Vector2 offset;
  };
  // Where the layer's pixels fall on the screen under `now`; none when the views differ by more
  // than a move and a zoom.
  std::optional<Placement> PlaceUnder(const Projector& now, Vector3 anchor) const;
  void Forget(Renderer& renderer);

  std::optional<CameraView> lastView_;
  std::optional<Projector> layerProjector_;  // what the layer shows, when it shows anything
  std::uint64_t hash_ = 0;
  int width_ = 0, height_ = 0, margin_ = 0;
  int unused_ = 0;         // frames since it was last shown
  bool sawStill_ = false;  // the last frame's world had still parts
  bool shown_ = false;
  std::uint64_t redraws_ = 0;
};

}  // namespace camins
