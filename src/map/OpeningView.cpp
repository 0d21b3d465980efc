/*
 * Backs the opening camera away from the map until every marker is on screen and clear of the
 * overlays. Update collects the world rectangles of the markers and the screen rectangles of the
 * overlays, passes both to Fit and moves this object to the position it returns. Fit keeps no
 * state, so the view is worked out anew on each frame and follows a resized window. Once the
 * camera's priority drops to zero or below, Update leaves the object where it is.
 */
#include "map/OpeningView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/drawing/Screen.h"
#include "engine/physics/Collider.h"
#include "navigation/QuizPointUI.h"

namespace camins {

namespace {
constexpr float kMargin = 12;     // pixels between a marker and an overlay or the screen's edge
constexpr float kGrowth = 1.03f;  // each try shows this much more of the land
// The last try shows about ten times the starting height (1.03 to the power 79).
constexpr int kTries = 80;

// Strict comparisons: rectangles that only share an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}
}  // namespace

Vector3 OpeningView::Fit(const std::vector<Rect>& markers, const std::vector<Rect>& keepOut,
                         Vector2 screen, float fieldOfView, float minHeight, float margin) {
  if (markers.empty() || screen.x <= 0 || screen.y <= 0) return {0, 0, -10};
  float x0 = markers[0].x, y0 = markers[0].y, x1 = markers[0].xMax(), y1 = markers[0].yMax();
  for (const Rect& m : markers) {
    x0 = std::min(x0, m.x);
    y0 = std::min(y0, m.y);
    x1 = std::max(x1, m.xMax());
    y1 = std::max(y1, m.yMax());
  }
  const float aspect = screen.x / screen.y;
  // The markers' middle goes to the middle of the band the overlays leave free.
  float top = 0, bottom = screen.y;
  for (const Rect& k : keepOut) {
    if (k.center().y < screen.y * 0.5f)
      top = std::max(top, k.yMax());
    else
      bottom = std::min(bottom, k.y);
  }
  // A band under a fifth of the screen is too thin to aim at, so the whole screen counts instead.
  if (bottom - top < screen.y * 0.2f) top = 0, bottom = screen.y;
  const float aimY = (top + bottom) * 0.5f;

  const float tanHalf = std::tan(fieldOfView * 0.5f * 3.14159265f / 180);
  // Starts from the smallest view that could hold the markers without any margin; the width is
  // divided by the aspect to compare it as a height.
  float height = std::max({minHeight, y1 - y0, (x1 - x0) / aspect});
  Vector3 best;
  for (int i = 0; i < kTries; ++i, height *= kGrowth) {
    const float perPixel = height / screen.y;  // world units per pixel
    const float cx = (x0 + x1) * 0.5f;
    // World y runs up and screen y down. With 1000 pixels and a free band from 200 to 900, aimY is
    // 550: the camera rises by 50 pixels' worth and the markers appear that much lower.
    const float cy = (y0 + y1) * 0.5f + (aimY - screen.y * 0.5f) * perPixel;
    best = {cx, cy, -height * 0.5f / tanHalf};
    bool clear = true;
    for (const Rect& m : markers) {
      Rect s = Rect::MinMax({(m.x - cx) / perPixel + screen.x * 0.5f - margin,
                             (cy - m.yMax()) / perPixel + screen.y * 0.5f - margin},
                            {(m.xMax() - cx) / perPixel + screen.x * 0.5f + margin,
                             (cy - m.y) / perPixel + screen.y * 0.5f + margin});
      bool inside = s.x >= 0 && s.y >= 0 && s.xMax() <= screen.x && s.yMax() <= screen.y;
      if (!inside || std::any_of(keepOut.begin(), keepOut.end(),
                                 [&](const Rect& k) { return Overlap(s, k); })) {
        clear = false;
        break;
      }
    }
    if (clear) break;
  }
  // When no try is clear, this is the last and widest one.
  return best;
}

void OpeningView::Update() {
  VirtualCamera* cam = camera.Get();
  if (!cam || cam->priority <= 0) return;
  std::vector<Rect> worldMarkers;
  for (const WeakRef<QuizPointUI>& ref : markers) {
    QuizPointUI* m = ref.Get();
    if (!m || !m->collider) continue;
    Bounds b = m->collider->bounds();
    worldMarkers.push_back(Rect::MinMax({b.min().x, b.min().y}, {b.max().x, b.max().y}));
  }
  std::vector<Rect> places;
  for (const WeakRef<RectTransform>& ref : keepOut)
    if (RectTransform* r = ref.Get()) places.push_back(r->ScreenRect());
  const Vector3 at =
      Fit(worldMarkers, places, Screen::size(), cam->fieldOfView, minHeight, kMargin);
  transform().SetPosition(at);
}

}  // namespace camins
