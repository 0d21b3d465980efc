// The file name of a spoken sound: the same words in the same language always give the same name,
// so speaking a text again finds the sound made before (`content voice` and the studio alike).
#pragma once

#include <string>

#include "Speaker.h"

namespace camins::tool {

class SoundFileName {
 public:
  // e.g. "ca-quantes-pomes-hi-ha-688038f5.mp3", for the words a voice reads.
  static std::string For(const std::string& spoken, Language language);
};

}  // namespace camins::tool
