// Paints the shown screens in the colours of a subject and hands out a subject's letter colour.
// One lives on the game master's object and serves every scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "presentation/Colors.h"

namespace camins {

class Recolor : public Component {
 public:
  // Testing override: a table index that every recolouring uses instead; negative is off.
  std::int32_t debugTestColor = -1;
  // Indexed by subject number: Mates, Llengua, Medi, Anglès, Castellà.
  std::vector<Colors> subjects;

  // The letter colour of a subject; the colour index changes nothing.
  Color GetColor(std::int32_t subjectIndex, std::int32_t colorIndex) const;
  Color GetLeterColor(std::int32_t subject) const;
  void SetSubject(std::int32_t subjectIndex);
  void SetColor(std::int32_t id);

  // Fills the table and the override from the packaged colour file; false (logged) if it can't.
  bool LoadTable(const std::string& text);
  // The table shipped in assets/colors.json.
  bool LoadShippedTable();
};

}  // namespace camins
