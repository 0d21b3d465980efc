/*
 * Reads the module catalogue at most once, then registers the menu, quiz and map scenes from that
 * one list. The menu and the quiz each pair a builder with a preloader for the pictures that the
 * build will ask for.
 */
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/drawing/Pictures.h"
#include "scenes/Scenes.h"
#include "state/Catalogue.h"

namespace camins {

std::vector<ModuloData> CatalogueModules(const GameConfig& config) {
  if (config.modules) return *config.modules;
  return Catalogue::Load(config.catalogue.empty() ? Resources::AssetPath("catalogue.json")
                                                  : config.catalogue);
}

void RegisterScenes(SceneManager& scenes, const GameConfig& given) {
  GameConfig config = given;
  // Filled in before the lambdas below copy `config`, so they share one list. An empty list from a
  // broken catalogue counts as set too, and is not read again.
  if (!config.modules)
    config.modules = std::make_shared<const std::vector<ModuloData>>(CatalogueModules(config));
  // Each scene's builder adds its row here, e.g.
  // scenes.Register("Quiz", [](Scene& s) { BuildQuizScene(s); });
  scenes.Register(
      "MainMenu", [config](Scene& s) { BuildMainMenuScene(s, config); },
      [config] { return Pictures::Preload(MainMenuScenePictures(config)); });
  scenes.Register(
      "Quiz", [](Scene& s) { BuildQuizScene(s); },
      [] { return Pictures::Preload(QuizScenePictures()); });
  RegisterMapScenes(scenes, config);
}

}  // namespace camins
