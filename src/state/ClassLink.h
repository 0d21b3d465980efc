// A tablet's membership of a class: the class code it joined and the class's pupils as the
// classroom server last listed them (names and avatars only), kept in the data folder so that
// "Qui ets?" works with the server down. A device that joined no class has no such file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace camins {

struct ClassPupil {
  std::int64_t id = 0;
  std::string name;
  std::int32_t avatar = 0;

  bool operator==(const ClassPupil&) const = default;
};

struct ClassLink {
  static constexpr const char* kFileName = "class.json";

  std::string code;
  std::string className;
  std::vector<ClassPupil> pupils;

  bool operator==(const ClassLink&) const = default;

  // The file of `dataFolder`; nothing when there is none or it cannot be read (logged).
  static std::optional<ClassLink> Load(const std::string& dataFolder);
  // Written whole or not at all; false (logged) on failure.
  bool Save(const std::string& dataFolder) const;
  static bool Forget(const std::string& dataFolder);

  // The class list as the server sends it ({"name", "pupils": [{id, name, avatar}]}); false
  // when the text is not one, leaving the link as it was.
  bool TakePupilList(const std::string& json);

  // A pupil's own folder: <data>/pupils/<id>.
  static std::string PupilFolder(const std::string& dataFolder, std::int64_t pupil);
  // The code as typed, upper-cased, when it has the form of one; empty otherwise.
  static std::string NormalizeCode(const std::string& typed);
};

}  // namespace camins
