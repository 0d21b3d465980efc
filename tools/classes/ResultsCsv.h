// A class's quiz results as a spreadsheet for the teacher: one play a row, the pupil by name.
#pragma once

#include <string>
#include <vector>

#include "ClassStore.h"

namespace camins::tool {

class ResultsCsv {
 public:
  // Columns: alumne, modul, punt, materia, encerts, preguntes, segons, data (UTC, ISO 8601).
  // A cell that a spreadsheet would take for a formula is written with a leading apostrophe.
  static std::string Make(const std::vector<Pupil>& pupils,
                          const std::vector<StoredResult>& results);
};

}  // namespace camins::tool
