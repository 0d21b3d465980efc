// The map scene's screen overlays: the map overlay (hint, score board, map menu, settings, menu
// button), the loading panel, and the two completion messages as templates.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "map/SubjectScoreManager.h"
#include "state/SettingsPanel.h"

namespace camins {

class MapController;

struct MapHud {
  GameObject* mapPanel = nullptr;
  GameObject* infoPanel = nullptr;
  SubjectScoreManager* board = nullptr;
  GameObject* mapmenu = nullptr;
  SettingsPanel* settings = nullptr;
  Button* menuButton = nullptr;
  GameObject* loadingPanel = nullptr;
  Text* loadingText = nullptr;
  GameObject* loadingBackButton = nullptr;
};

// Builds the overlays and binds their buttons to the controller.
MapHud BuildMapHud(MapController& controller);

// The completion message templates: every quiz point passed, and every one perfect.
Prefab HalfCompleteMessageTemplate();
Prefab AllCompleteMessageTemplate();

}  // namespace camins
