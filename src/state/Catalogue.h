// The module catalogue as authored in assets/catalogue.json: one entry per module, in the order
// that gives each its module index.
#pragma once

#include <string>
#include <vector>

#include "state/ModuloData.h"

namespace camins {

class Catalogue {
 public:
  // The modules of a catalogue text; an empty list and `error` set when the text is not one.
  static std::vector<ModuloData> Parse(const std::string& text, std::string& error);
  // Reads a catalogue file; a missing or broken one is logged and gives no modules.
  static std::vector<ModuloData> Load(const std::string& path);
};

}  // namespace camins
