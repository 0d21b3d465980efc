// The first draft of a module: empty (22 quizzes with the subjects taking turns along the map, as
// the shipped modules do), the module's packaged default (its pictures and sounds copied into the
// module's folder, since the tablets fetch them from the server), or what is published now.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "StudioCatalogue.h"
#include "StudioDisk.h"
#include "state/Quizes.h"

namespace camins::tool {

class DraftStarter {
 public:
  static Quizes Empty();
  // nothing with a Catalan `error` when the module has no default that can be read.
  static std::optional<Quizes> FromDefault(const StudioModule& module,
                                           const std::filesystem::path& assets,
                                           const StudioDisk& disk, std::string& error);
};

}  // namespace camins::tool
