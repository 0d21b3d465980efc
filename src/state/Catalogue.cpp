/*
 * Turns a catalogue file into the list of modules, all or nothing. Load reads the text and Parse
 * walks its entries, taking each field through Member. A broken rule throws, and Parse catches it
 * and returns the message, which Load logs with the path; one bad entry therefore also drops the
 * good ones before it.
 */
#include "state/Catalogue.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/files/Files.h"

namespace camins {

namespace {
// A missing member and a null one both give an empty text; only a value of another type throws.
// `index` serves the message alone: "name": 5 in the second entry gives "module 1: name is not a
// text".
std::string Member(const nlohmann::json& entry, const char* name, std::size_t index) {
  auto it = entry.find(name);
  if (it == entry.end() || it->is_null()) return {};
  if (!it->is_string())
    throw std::runtime_error("module " + std::to_string(index) + ": " + name + " is not a text");
  return it->get<std::string>();
}
}  // namespace

// `error` is written on failure only, so pass it in empty: that is what tells a broken text from a
// valid catalogue with no modules.
std::vector<ModuloData> Catalogue::Parse(const std::string& text, std::string& error) {
  std::vector<ModuloData> modules;
  try {
    nlohmann::json doc = nlohmann::json::parse(text);
    // `at` throws when the member is missing or the document is not an object, which lands in the
    // catch below.
    const nlohmann::json& list = doc.at("allModules");
    if (!list.is_array()) throw std::runtime_error("allModules is not a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const nlohmann::json& e = list[i];
      if (!e.is_object())
        throw std::runtime_error("module " + std::to_string(i) + " is not an object");
      ModuloData m;
      m.scene = Member(e, "scene", i);
      m.name = Member(e, "name", i);
      m.portada = Member(e, "portada", i);
      m.urlJson = Member(e, "urlJson", i);
      m.background = Member(e, "background", i);
      m.character = Member(e, "character", i);
      m.defaultQuizes = Member(e, "defaultQuizes", i);
      // The one field that may not be empty: map scenes are registered by it.
      if (m.scene.empty())
        throw std::runtime_error("module " + std::to_string(i) + " has no scene");
      modules.push_back(std::move(m));
    }
  } catch (const std::exception& e) {
    error = e.what();
    return {};
  }
  return modules;
}

std::vector<ModuloData> Catalogue::Load(const std::string& path) {
  auto text = Files::ReadAll(path);
  if (!text) {
    Log::Error("Catalogue " + path + " cannot be read");
    return {};
  }
  std::string error;
  auto modules = Parse(*text, error);
  if (!error.empty()) Log::Error("Catalogue " + path + ": " + error);
  return modules;
}

}  // namespace camins
