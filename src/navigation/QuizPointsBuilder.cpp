// The markers wake only once the whole network is built, so each one's creation finds its
// waypoint, the path drawer and an explicit ID set by the layout.
#include "navigation/QuizPointsBuilder.h"

#include "engine/core/Engine.h"
#include "navigation/QuizPointLook.h"
#include "navigation/WaypointBuilder.h"

namespace camins {

namespace {
struct Construction {
  Construction() { Engine::Current().BeginConstruction(); }
  ~Construction() { Engine::Current().EndConstruction(); }
};
}  // namespace

std::vector<QuizPointUI*> QuizPointsBuilder::Build(const MapLayout& layout, GameObject& parent,
                                                   const MapPictures& pictures) {
  Construction building;
  std::vector<QuizPointUI*> markers;
  const std::vector<NodeComponent*> nodes = WaypointBuilder::Build(layout, parent);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    GameObject& waypoint = nodes[i]->gameObject();
    QuizPointUI& marker = waypoint.AddComponent<QuizPointUI>();
    marker.id = layout.waypoints[i].id;
    markers.push_back(&QuizPointLook::Build(waypoint, pictures));
  }
  return markers;
}

}  // namespace camins
