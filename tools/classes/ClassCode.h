// The short code a class's tablets join it with, like a quiz game's PIN: six characters from an
// alphabet without look-alikes (no 0/O, 1/I/L, 2/Z, 5/S, 8/B), typed by a teacher or a pupil.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace camins::tool {

class ClassCode {
 public:
  static constexpr std::string_view kAlphabet = "ACDEFGHJKMNPQRTUVWXY34679";
  static constexpr std::size_t kLength = 6;

  // From the kernel's random source; nothing when it gives no bytes.
  static std::optional<std::string> Make();
  // Upper-cased when it has the form of a code; nothing otherwise.
  static std::optional<std::string> Normalize(std::string_view typed);
};

}  // namespace camins::tool
