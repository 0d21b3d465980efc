#include "engine/core/SceneManager.h"
#include "scenes/Scenes.h"

namespace camins {

void RegisterScenes(SceneManager& scenes, const GameConfig& config) {
  // Each scene's builder adds its row here, e.g.
  // scenes.Register("Quiz", [](Scene& s) { BuildQuizScene(s); });
  scenes.Register("MainMenu", [config](Scene& s) { BuildMainMenuScene(s, config); });
  scenes.Register("Quiz", [](Scene& s) { BuildQuizScene(s); });
  RegisterMapScenes(scenes, config);
}

}  // namespace camins
