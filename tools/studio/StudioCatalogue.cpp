/*
 * Turns the catalogue JSON into a list of modules and decides for each whether it gets a content
 * file. An empty contentFile is the one mark of a module that cannot be edited: Read leaves it
 * empty when the scene or address fails its check, and Editable tests for it. An unreadable file
 * or a missing list fails the whole read, while a flawed entry does not.
 */
#include "StudioCatalogue.h"

#include <nlohmann/json.hpp>

#include "ToolFiles.h"

namespace camins::tool {

namespace fs = std::filesystem;

std::string StudioModule::AddressOf(const std::string& subfolder, const std::string& file) const {
  // "a/b/c.json" gives "a/b/"; without a slash, npos + 1 wraps to 0 and the folder is empty.
  std::string folder = urlJson.substr(0, urlJson.rfind('/') + 1);
  return folder + subfolder + "/" + file;
}

bool StudioCatalogue::IsPlainRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find("//") != std::string::npos ||
      path.find(':') != std::string::npos || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return false;
  std::size_t start = 0;
  // The bound is <= so that a trailing slash is refused: for "a/" the second round has start 2 and
  // end 2, an empty part.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end == start || path[start] == '.') return false;
    start = end + 1;
  }
  return true;
}

std::optional<StudioCatalogue> StudioCatalogue::Read(const fs::path& catalogueFile,
                                                     const fs::path& served, std::string& error) {
  std::optional<std::string> text = ReadWholeFile(catalogueFile.string());
  if (!text) {
    error = "cannot read the catalogue " + catalogueFile.string();
    return std::nullopt;
  }
  // With exceptions off, malformed JSON gives a discarded value, which the is_object test below
  // turns away.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object() || !doc.contains("allModules") || !doc["allModules"].is_array()) {
    error = catalogueFile.string() + " holds no \"allModules\" list";
    return std::nullopt;
  }
  StudioCatalogue catalogue;
  auto text_of = [](const nlohmann::json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
  };
  for (const nlohmann::json& entry : doc["allModules"]) {
    if (!entry.is_object()) continue;
    StudioModule m;
    m.scene = text_of(entry, "scene");
    m.name = text_of(entry, "name");
    m.urlJson = text_of(entry, "urlJson");
    m.defaultQuizes = text_of(entry, "defaultQuizes");
    bool sceneOk = !m.scene.empty() && m.scene.find_first_not_of(
                                           "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                           "0123456789-_") == std::string::npos;
    if (sceneOk && IsPlainRelativePath(m.urlJson)) m.contentFile = served / m.urlJson;
    // Added even without a content file, so an index into Modules() names the same module in
    // Editable.
    catalogue.modules_.push_back(std::move(m));
  }
  return catalogue;
}

const StudioModule* StudioCatalogue::Editable(std::size_t index) const {
  if (index >= modules_.size() || modules_[index].contentFile.empty()) return nullptr;
  return &modules_[index];
}

}  // namespace camins::tool
