/*
 * Keeps a device's class membership in one JSON file and checks whatever comes into it. Load and
 * TakePupilList pass their pupils through the same PupilsFrom, so the file and the server's answer
 * obey the same limits. TakePupilList changes the link in memory only; Save has to follow for the
 * new list to last.
 */
#include "state/ClassLink.h"

#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Files.h"
#include "engine/files/PosixFileWriter.h"
#include "state/PupilAvatars.h"

namespace camins {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxFileBytes = 256 * 1024;
constexpr std::size_t kMaxPupils = 200;
// B, I, L, O, S, Z, 0, 1, 2, 5 and 8 are left out; a code typed with one of them is refused, not
// corrected.
constexpr const char* kAlphabet = "ACDEFGHJKMNPQRTUVWXY34679";

// One bad entry rejects the whole list, so a caller never gets part of a class. An empty array is
// valid and gives an empty list.
std::optional<std::vector<ClassPupil>> PupilsFrom(const Json& list) {
  if (!list.is_array() || list.size() > kMaxPupils) return std::nullopt;
  std::vector<ClassPupil> out;
  for (const Json& p : list) {
    // Presence is tested before type, and both before the reads: indexing a const Json with a
    // missing key is undefined, and `get` on a wrong type throws, which TakePupilList does not
    // catch.
    if (!p.is_object() || !p.contains("id") || !p["id"].is_number_integer() ||
        !p.contains("name") || !p["name"].is_string() || !p.contains("avatar") ||
        !p["avatar"].is_number_integer())
      return std::nullopt;
    std::int64_t id = p["id"].get<std::int64_t>();
    std::int64_t avatar = p["avatar"].get<std::int64_t>();
    std::string name = p["name"].get<std::string>();
    // The length is in bytes, so an accented letter in UTF-8 counts as two or more.
    if (id <= 0 || !PupilAvatars::Valid(avatar) || name.empty() || name.size() > 200)
      return std::nullopt;
    out.push_back({id, std::move(name), static_cast<std::int32_t>(avatar)});
  }
  return out;
}

}  // namespace

std::optional<ClassLink> ClassLink::Load(const std::string& dataFolder) {
  const std::string path = Files::Combine(dataFolder, kFileName);
  if (!Files::Exists(path)) return std::nullopt;
  try {
    std::vector<std::uint8_t> bytes = AtomicFile::ReadAll(path, kMaxFileBytes);
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so
    // fails the next test.
    Json root = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    ClassLink link;
    if (!root.is_object() || !root.contains("code") || !root["code"].is_string())
      throw std::runtime_error("no class code in it");
    link.code = NormalizeCode(root["code"].get<std::string>());
    if (link.code.empty()) throw std::runtime_error("the class code is not one");
    if (root.contains("name") && root["name"].is_string()) link.className = root["name"];
    // A file without `pupils` still loads, with an empty list, but a broken list refuses the whole
    // link.
    if (root.contains("pupils")) {
      auto pupils = PupilsFrom(root["pupils"]);
      if (!pupils) throw std::runtime_error("the pupil list is broken");
      link.pupils = std::move(*pupils);
    }
    return link;
  } catch (const std::exception& e) {
    Log::Error(std::string("class.json cannot be read: ") + e.what() + "; no class is joined");
  }
  return std::nullopt;
}

bool ClassLink::Save(const std::string& dataFolder) const {
  Json pupilList = Json::array();
  for (const ClassPupil& p : pupils)
    pupilList.push_back(Json{{"id", p.id}, {"name", p.name}, {"avatar", p.avatar}});
  Json root{{"code", code}, {"name", className}, {"pupils", std::move(pupilList)}};
  // `replace` swaps invalid UTF-8 for the replacement character. The default handler would throw,
  // and this line stands outside the try.
  std::string text = root.dump(-1, ' ', false, Json::error_handler_t::replace);
  try {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    PosixFileWriter writer;
    AtomicFile::Replace(writer, Files::Combine(dataFolder, kFileName),
                        std::vector<std::uint8_t>(text.begin(), text.end()));
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("class.json cannot be written: ") + e.what());
  }
  return false;
}

// Deletes class.json alone; the pupils' folders stay.
bool ClassLink::Forget(const std::string& dataFolder) {
  return Files::Delete(Files::Combine(dataFolder, kFileName));
}

// The list is fully checked before the first assignment. `code` is left alone, and an answer
// without a text `name` keeps the old class name.
bool ClassLink::TakePupilList(const std::string& json) {
  Json root = Json::parse(json, nullptr, false);
  if (!root.is_object() || !root.contains("pupils")) return false;
  auto list = PupilsFrom(root["pupils"]);
  if (!list) return false;
  pupils = std::move(*list);
  if (root.contains("name") && root["name"].is_string()) className = root["name"];
  return true;
}

std::string ClassLink::PupilFolder(const std::string& dataFolder, std::int64_t pupil) {
  return Files::Combine(Files::Combine(dataFolder, "pupils"), std::to_string(pupil));
}

// Spaces and hyphens are skipped wherever they stand, and the six characters are counted without
// them: "acd-347" gives "ACD347", while "acd-34" has five and gives an empty text.
std::string ClassLink::NormalizeCode(const std::string& typed) {
  std::string code;
  for (char c : typed) {
    if (c == ' ' || c == '-') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (std::string_view(kAlphabet).find(c) == std::string_view::npos) return {};
    code += c;
  }
  return code.size() == 6 ? code : std::string();
}

}  // namespace camins
