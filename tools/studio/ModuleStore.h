// One module's work in the studio: the draft kept as it is typed (with a version number, so that
// a stale copy from another tab is refused, never written over a newer one), the published file in
// the server layout, and the last published versions, any of which can be put back byte for byte.
// Drafts and versions live in the served folder's hidden .camins-studio/, which is never served.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "StudioCatalogue.h"
#include "StudioDisk.h"
#include "state/Quizes.h"

namespace camins::tool {

struct Draft {
  std::int64_t version = 0;
  Quizes content;
};

struct PublishedVersion {
  int id = 0;
  std::time_t time = 0;
  std::uintmax_t bytes = 0;
  bool current = false;  // the file served now has exactly these bytes
};

class ModuleStore {
 public:
  static constexpr std::size_t kKeptVersions = 20;
  // Far above any real module (the shipped ones are under 100 KB).
  static constexpr std::size_t kMaxContentBytes = 8 * 1024 * 1024;
  static constexpr const char* kStudioFolder = ".camins-studio";

  ModuleStore(const StudioDisk& disk, const StudioModule& module);

  std::optional<Draft> LoadDraft() const;
  // Replaces the draft when `base` is its version (0 when there is none yet); false with
  // `stale` set when another save came first, false alone when it cannot be written.
  bool SaveDraft(std::int64_t base, const Quizes& content, Draft& saved, bool& stale) const;

  bool HasPublished() const;
  // The published file as the game reads it.
  std::optional<Quizes> ReadPublished(std::string& error) const;
  // Writes the content in the server layout (it must split back into itself) and keeps a copy as
  // a new version; the id of that version, or nothing with `error` set.
  std::optional<int> Publish(const Quizes& content, std::string& error) const;
  std::vector<PublishedVersion> Versions() const;
  // Serves that version's bytes again and makes them the draft.
  bool Restore(int id, Draft& draft, std::string& error) const;

 private:
  std::filesystem::path Folder() const;
  std::filesystem::path VersionFile(int id) const;

  const StudioDisk& disk_;
  const StudioModule& module_;
};

}  // namespace camins::tool
