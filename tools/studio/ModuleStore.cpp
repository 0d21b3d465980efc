/*
 * Keeps one module's draft, published file and numbered versions on disk, with nothing of them
 * held in memory between calls. Drafts are guarded by a version number that SaveDraft compares and
 * raises. Publish turns content into the server layout, checks that it splits back to the same
 * quizzes, files a copy under the next id and then replaces the served file. Restore goes the
 * other way, from a kept version to the served file and the draft. Which version is current is
 * found by comparing bytes, not recorded.
 */
#include "ModuleStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "ContentLayout.h"
#include "engine/formats/JsonMapper.h"
#include "state/ContentJson.h"
#include "state/ContentSplitter.h"
#include "state/Subject.h"

namespace camins::tool {

namespace fs = std::filesystem;

namespace {

// The draft file: {"version": N, "quizes": [...]}.
constexpr const char* kDraftFile = "draft.json";

std::optional<Quizes> FromServerLayout(const std::string& text, std::string& error) {
  MapResult<SplitContent> split = ContentSplitter::Split(text);
  if (!split) {
    error = split.error;
    return std::nullopt;
  }
  return std::move(split.value->quizes);
}

}  // namespace

// Holds references only, so the disk and the module must outlive the store.
ModuleStore::ModuleStore(const StudioDisk& disk, const StudioModule& module)
    : disk_(disk), module_(module) {}

fs::path ModuleStore::Folder() const {
  return disk_.Root() / kStudioFolder / module_.scene;
}

fs::path ModuleStore::VersionFile(int id) const {
  char name[32];
  // Id 7 becomes 000007.txt, the form that Versions accepts.
  std::snprintf(name, sizeof name, "%06d.txt", id);
  return Folder() / "versions" / name;
}

std::optional<Draft> ModuleStore::LoadDraft() const {
  std::string text;
  if (!disk_.Read(Folder() / kDraftFile, kMaxContentBytes, text)) return std::nullopt;
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  MapResult<Quizes> content = JsonMapper::FromText<Quizes>(text);
  if (!doc.is_object() || !doc.contains("version") || !doc["version"].is_number_integer() ||
      !content)
    return std::nullopt;
  return Draft{doc["version"].get<std::int64_t>(), std::move(*content.value)};
}

bool ModuleStore::SaveDraft(std::int64_t base, const Quizes& content, Draft& saved,
                            bool& stale) const {
  std::optional<Draft> now = LoadDraft();
  // No readable draft counts as version 0. With a draft at 4, base 4 saves version 5, and a second
  // save with base 4 is then stale.
  stale = (now ? now->version : 0) != base;
  if (stale) return false;
  // Filled before the write, so it means something only when the result is true.
  saved = Draft{base + 1, content};
  nlohmann::ordered_json doc;
  doc["version"] = saved.version;
  doc["quizes"] = ToJson(content)["quizes"];
  // Invalid UTF-8 is replaced, where dump would otherwise throw.
  return disk_.Write(Folder() / kDraftFile,
                     doc.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

bool ModuleStore::HasPublished() const {
  std::error_code ec;
  return fs::is_regular_file(module_.contentFile, ec);
}

std::optional<Quizes> ModuleStore::ReadPublished(std::string& error) const {
  std::string text;
  if (!disk_.Read(module_.contentFile, kMaxContentBytes, text)) {
    error = "cannot read " + module_.urlJson;
    return std::nullopt;
  }
  return FromServerLayout(text, error);
}

std::optional<int> ModuleStore::Publish(const Quizes& content, std::string& error) const {
  if (content.quizes.size() < ContentSplitter::kQuizSlices) {
    error = "fewer quizzes than the map's points";
    return std::nullopt;
  }
  Quizes named = content;
  for (Quiz& quiz : named.quizes)
    if (const char* name = SubjectDisplayName(quiz.theme)) quiz.subjectName = name;
  std::string layout = ContentLayout::Server(ToJson(named)["quizes"]);
  // What the game will read must be what was published.
  std::string splitError;
  std::optional<Quizes> back = FromServerLayout(layout, splitError);
  Quizes expected;
  // Quizzes beyond kQuizSlices are expected to be gone after the split, so they are left out of
  // the comparison.
  expected.quizes.assign(named.quizes.begin(), named.quizes.begin() + ContentSplitter::kQuizSlices);
  if (!back || *back != expected) {
    error = "the written layout does not read back as the same quizzes " + splitError;
    return std::nullopt;
  }
  std::vector<PublishedVersion> kept = Versions();
  int id = kept.empty() ? 1 : kept.back().id + 1;
  // A file served before the studio (or changed by hand since) is kept too, so it can come back.
  std::string before;
  bool known =
      std::any_of(kept.begin(), kept.end(), [](const PublishedVersion& v) { return v.current; });
  if (!known && disk_.Read(module_.contentFile, kMaxContentBytes, before) && before != layout) {
    // Must succeed before the served file is overwritten, since no kept version has these bytes.
    if (!disk_.Write(VersionFile(id), before)) {
      error = "cannot keep the file served until now";
      return std::nullopt;
    }
    kept.push_back({id++, 0, before.size(), true});
  }
  if (!disk_.Write(VersionFile(id), layout) || !disk_.Write(module_.contentFile, layout)) {
    error = "cannot write " + module_.urlJson;
    return std::nullopt;
  }
  std::error_code ec;
  // `kept` lacks the version just written, hence the + 1. With 20 kept, 0 + 20 < 21 removes the
  // oldest and 1 + 20 < 21 stops, leaving 20.
  for (std::size_t i = 0; i + kKeptVersions < kept.size() + 1; ++i)
    fs::remove(VersionFile(kept[i].id), ec);
  return id;
}

std::vector<PublishedVersion> ModuleStore::Versions() const {
  std::vector<PublishedVersion> out;
  std::error_code ec;
  std::string served;
  bool haveServed = disk_.Read(module_.contentFile, kMaxContentBytes, served);
  for (const fs::directory_entry& e : fs::directory_iterator(Folder() / "versions", ec)) {
    std::string name = e.path().filename().string();
    // Six digits and .txt: the first non-digit must be the dot at index 6, so stoi below gets
    // digits only.
    if (name.size() != 10 || name.substr(6) != ".txt" || name.find_first_not_of("0123456789") != 6)
      continue;
    PublishedVersion v;
    v.id = std::stoi(name.substr(0, 6));
    struct stat info {};
    if (stat(e.path().c_str(), &info) != 0) continue;
    v.time = info.st_mtime;
    v.bytes = static_cast<std::uintmax_t>(info.st_size);
    std::string bytes;
    // Sizes are compared first, which spares reading files that cannot match.
    v.current = haveServed && v.bytes == served.size() &&
                disk_.Read(e.path(), kMaxContentBytes, bytes) && bytes == served;
    out.push_back(v);
  }
  std::sort(out.begin(), out.end(),
            [](const PublishedVersion& a, const PublishedVersion& b) { return a.id < b.id; });
  return out;
}

bool ModuleStore::Restore(int id, Draft& draft, std::string& error) const {
  std::string bytes;
  if (id <= 0 || !disk_.Read(VersionFile(id), kMaxContentBytes, bytes)) {
    error = "no such version";
    return false;
  }
  // Checked before anything is written, so a version that cannot be split leaves the served file
  // alone.
  std::optional<Quizes> content = FromServerLayout(bytes, error);
  if (!content) return false;
  if (!disk_.Write(module_.contentFile, bytes)) {
    error = "cannot write " + module_.urlJson;
    return false;
  }
  std::optional<Draft> now = LoadDraft();
  bool stale = false;
  // Saves over whatever draft is there by using its own version as the base; the number still
  // rises, so a tab holding the older draft becomes stale.
  if (!SaveDraft(now ? now->version : 0, *content, draft, stale)) {
    error = "the version is served again, but the draft cannot be written";
    return false;
  }
  return true;
}

}  // namespace camins::tool
