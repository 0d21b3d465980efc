// The map scene's world, built from its layout: the illustrated ground and decoration, the
// markers on their waypoints, the path drawer, the traveller with its speech bubble and
// destination flag, the critters, the cameras and the camera's limits.
#pragma once

#include <string>
#include <vector>

#include "engine/cameras/VirtualCamera.h"
#include "engine/math/Color.h"
#include "engine/physics/Area2D.h"
#include "map/AccesPanel.h"
#include "navigation/GroundPicture.h"
#include "navigation/MapLayout.h"
#include "navigation/PlayerController.h"
#include "navigation/QuizPointUI.h"

namespace camins {

// How one map is painted.
struct MapTheme {
  std::string ground;  // picture under pictures/map/, drawn over the layout's ground
  Color surround;      // what the camera shows beyond the ground picture
};

struct MapWorld {
  GameObject* quizPoints = nullptr;  // every marker lies below it
  std::vector<QuizPointUI*> markers;
  QuizPointUI* firstPoint = nullptr;
  PlayerController* traveller = nullptr;
  GameObject* camTarget = nullptr;
  Area2D* mapLimits = nullptr;
  VirtualCamera* introCamera = nullptr;
  VirtualCamera* followCamera = nullptr;
  float followDistance = 0;         // of the follow camera from the map's plane
  GroundPicture* ground = nullptr;  // still on its way when built; none where nothing draws
};

// Follow and intro views, in world units from the map's plane.
constexpr float kFollowDistance = 95;

MapWorld BuildMapWorld(const MapLayout& layout, const MapTheme& theme);

// The theme of a map scene by its name; the village meadow for any other.
MapTheme ThemeOf(const std::string& scene);

}  // namespace camins
