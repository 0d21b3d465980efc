// The school subjects. A quiz's `theme` holds the number, so the values are fixed whatever the
// order the members are written in.
#pragma once

#include <cstdint>

namespace camins {

enum class Subject : std::int32_t {
  Mates = 0,
  Llengua = 1,
  Medi = 2,
  Castella = 4,
  Angles = 3,
};

constexpr int kSubjectCount = 5;

// The name shown to the pupil ("Mates", ..., "Anglès", "Castellà"); nullptr for a number that is
// no subject.
constexpr const char* SubjectDisplayName(std::int32_t theme) {
  switch (theme) {
    case static_cast<std::int32_t>(Subject::Mates):
      return "Mates";
    case static_cast<std::int32_t>(Subject::Llengua):
      return "Llengua";
    case static_cast<std::int32_t>(Subject::Medi):
      return "Medi";
    case static_cast<std::int32_t>(Subject::Angles):
      return "Anglès";
    case static_cast<std::int32_t>(Subject::Castella):
      return "Castellà";
    default:
      return nullptr;
  }
}

}  // namespace camins
