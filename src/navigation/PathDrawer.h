// The map's path drawer: the lines that passed quiz points open, drawn at once when the map is set
// up or grown over some frames with a particle tip when a point has just been passed. Each line
// between two waypoints is drawn once, whichever of them asks first.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Objects.h"
#include "engine/core/WeakRef.h"
#include "engine/drawing/LineRenderer.h"
#include "engine/routines/Routine.h"
#include "navigation/Edge.h"
#include "navigation/PathLines.h"
#include "navigation/Segments.h"

namespace camins {

class Graph;

// The points, the drawn-line register, `steps`, `variance`, `avaiblesPathList`, `appearSpeed` and
// `seed` come from PathLines; this component turns them into line objects below its own object.
class PathDrawer : public Component, public PathLines {
 public:
  // ---- Set by the scene.
  WeakRef<Graph> graph;                      // read by nothing
  Prefab prefabLineRenderer;                 // read by nothing
  std::vector<WeakRef<LineRenderer>> lines;  // read by nothing
  // One path line: an object with a line renderer and, in it or below it, a particle effect.
  // The game's trail unless the scene gives another.
  Prefab prefabAvaibleLineRenderer;

  PathDrawer();

  // Start-up: a growing line advances three times the authored distance per frame.
  void Start() override;

  // ---- Called by the quiz point markers.
  // Draws the edge's line at once, unless a line already joins its two ends.
  void SetAvaiblePath(const Edge& edge);
  // Grows the edge's line over the next frames, unless a line already joins its two ends.
  void UpdateNewAvaiblePath(const Edge& edge);

  // The finished line of a segment, without a tip; null (logged) when the template has no line.
  LineRenderer* CreateAvaiblePath(const Segments& segment);

  // ---- Routines.
  // Grows one line a fixed distance per frame, the tip riding on its last point.
  Routine DrawNewAvaiblePath(Segments segment);

 private:
  // A new line object at the origin below this object; null (logged) without a line renderer.
  LineRenderer* NewLine();
};

}  // namespace camins
