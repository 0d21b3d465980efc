// The game's scenes: one builder per scene, and the registry that gives each its name. A builder
// creates the scene's objects in hierarchy order, sets their fields and binds their buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "state/ModuloData.h"

namespace camins {

class Scene;
class SceneManager;

// What the program's command line tells the scenes.
struct GameConfig {
  std::string catalogue;  // the catalogue file; empty for assets/catalogue.json
  std::string contentUrl = "http://127.0.0.1:8765/";
  std::string classCode;  // a class to join at start, from the command line or the web address
  // The catalogue once read, so that a broken one is read, and logged, once; read from
  // `catalogue` where it is not set.
  std::shared_ptr<const std::vector<ModuloData>> modules;
};

// The configuration's modules, reading the catalogue if that has not been done.
std::vector<ModuloData> CatalogueModules(const GameConfig& config);

// The main menu and the game master's object; the first scene the program loads.
void BuildMainMenuScene(Scene& scene, const GameConfig& config);
// A module's map scene; the scene's name picks its layout, assets/maps/<name>.json.
void BuildMapScene(Scene& scene);
// The packaged pictures a map scene's build asks for, decoded ahead while the loading panel shows.
std::vector<std::string> MapScenePictures(const std::string& scene);
// One map scene per module of the catalogue, by the module's scene name.
void RegisterMapScenes(SceneManager& scenes, const GameConfig& config);
// The quiz screen, loaded additively over a map.
void BuildQuizScene(Scene& scene);
// The packaged pictures the quiz screen's build asks for, for the game master's active module.
std::vector<std::string> QuizScenePictures();
// The same for the main menu, when it is loaded again.
std::vector<std::string> MainMenuScenePictures(const GameConfig& config);

// Registers "MainMenu", "Quiz" and one map scene per module of the catalogue.
void RegisterScenes(SceneManager& scenes, const GameConfig& config);

}  // namespace camins
