// The modules the studio edits: those of the game's catalogue, each with the file under the served
// folder that its `urlJson` names. A module whose address is not a plain relative path inside the
// folder (an http address, "..", a hidden part) is listed but cannot be edited.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace camins::tool {

struct StudioModule {
  std::string scene;  // also the name of its studio folder
  std::string name;
  std::string urlJson;
  std::string defaultQuizes;          // under the assets folder; may be empty
  std::filesystem::path contentFile;  // empty when the module cannot be edited
  // The folder its pictures and sounds go into: the content file's own.
  std::filesystem::path MediaFolder() const { return contentFile.parent_path(); }
  // The address of a file of that folder, as the content writes it.
  std::string AddressOf(const std::string& subfolder, const std::string& file) const;
};

class StudioCatalogue {
 public:
  // Reads assets/catalogue.json (or `catalogueFile` when given); nothing with `error` set when it
  // cannot.
  static std::optional<StudioCatalogue> Read(const std::filesystem::path& catalogueFile,
                                             const std::filesystem::path& served,
                                             std::string& error);

  const std::vector<StudioModule>& Modules() const { return modules_; }
  // The module of that index, when there is one and it can be edited.
  const StudioModule* Editable(std::size_t index) const;

  // Whether each part of a relative path is a plain name (no "..", no hidden part, no "\").
  static bool IsPlainRelativePath(const std::string& path);

 private:
  std::vector<StudioModule> modules_;
};

}  // namespace camins::tool
