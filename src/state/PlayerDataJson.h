// The stored progress record as one line of JSON, for the developer's save-file tool: members in
// file order, null for an absent array.
#pragma once

#include <string>

#include "state/PlayerDataForSerialization.h"

namespace camins {

class PlayerDataJson {
 public:
  static std::string ToJson(const PlayerDataForSerialization& data);
  // Every member must be present with its type (arrays may be null); GameError otherwise.
  static PlayerDataForSerialization FromJson(const std::string& text);
};

}  // namespace camins
