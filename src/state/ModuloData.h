// One module of the catalogue: its map scene, card, content address and quiz look. Everything but
// jsonData is authored with the game's assets; jsonData lives in memory only.
#pragma once

#include <memory>
#include <string>

#include "state/Quizes.h"

namespace camins {

struct ModuloData {
  std::string scene;                 // the module's map scene
  std::string name;                  // title on the module's card
  std::string portada;               // cover picture, a packaged picture's path
  std::string urlJson;               // where the module's content is downloaded from
  std::shared_ptr<Quizes> jsonData;  // null until content loading has finished
  std::string background;            // quiz screen background, a packaged picture's path
  std::string character;             // name of the quiz character's object template
  // The module's own packaged default content, a path under the assets folder; empty: the shared
  // default of the game master.
  std::string defaultQuizes;
};

}  // namespace camins
