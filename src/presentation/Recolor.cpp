/*
 * Loads a table of subject colours from JSON and applies one row of it to tagged objects. The
 * table must be loaded before a colour is asked for or painted, since lookups are by index.
 * Loading reports faults by log and return value, whereas a bad index throws to the caller.
 */
#include "presentation/Recolor.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Resources.h"
#include "engine/files/Files.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"

namespace camins {

namespace {
// Backdrops take the colour but keep their own see-through-ness.
Color WithAlpha(Color c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

// "#FF8000" is read as 0xFF8000. Faults are thrown, and LoadTable turns them into a log line.
Color ParseHex(const nlohmann::json& value) {
  std::string s = value.get<std::string>();
  if (s.size() != 7 || s[0] != '#') throw std::runtime_error("colour '" + s + "' is not #RRGGBB");
  return Color::Hex(static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16)));
}
}  // namespace

Color Recolor::GetColor(std::int32_t subjectIndex, std::int32_t) const {
  // at() throws std::out_of_range for an index outside the table, negative ones included.
  return subjects.at(subjectIndex).letterColor;
}

Color Recolor::GetLeterColor(std::int32_t subject) const {
  return subjects.at(subject).letterColor;
}

void Recolor::SetSubject(std::int32_t subjectIndex) {
  // Zero is a valid override, as it is the first subject's index.
  SetColor(debugTestColor >= 0 ? debugTestColor : subjectIndex);
}

void Recolor::SetColor(std::int32_t id) {
  // Looked up before the loops, so a bad index throws while no object has been repainted yet.
  const Colors& c = subjects.at(id);
  for (GameObject* o : FindGameObjectsWithTag("darkColor"))
    if (Image* img = o->GetComponent<Image>()) img->color = WithAlpha(c.darkColor, img->color.a);
  for (GameObject* o : FindGameObjectsWithTag("ScreenColor"))
    if (Image* img = o->GetComponent<Image>()) img->color = WithAlpha(c.screenColor, img->color.a);
  // Unlike the backdrops, texts take the colour whole, alpha included.
  for (GameObject* o : FindGameObjectsWithTag("letterColor"))
    if (Text* text = o->GetComponent<Text>()) text->color = c.darkColor;
}

bool Recolor::LoadTable(const std::string& text) {
  try {
    nlohmann::json doc = nlohmann::json::parse(text);
    // Rows gather in a local table, so a malformed colour or a short list leaves the current
    // subjects in place.
    std::vector<Colors> table;
    for (const auto& entry : doc.at("subjects"))
      table.push_back({ParseHex(entry.at("letterColor")), ParseHex(entry.at("darkColor")),
                       ParseHex(entry.at("screenColor"))});
    if (table.size() < 5) throw std::runtime_error("the table needs the five subjects");
    subjects = std::move(table);
    // A file that omits the override sets it to -1, which also switches off an earlier one.
    debugTestColor = doc.value("debugTestColor", -1);
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("Subject colours: ") + e.what());
    return false;
  }
}

}  // namespace camins

namespace camins {

bool Recolor::LoadShippedTable() {
  auto text = Files::ReadAll(Resources::AssetPath("colors.json"));
  if (!text) {
    Log::Error("Subject colours: assets/colors.json cannot be read");
    return false;
  }
  return LoadTable(*text);
}

}  // namespace camins
