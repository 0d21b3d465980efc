// Writes one NrbfObject as an MS-NRBF stream laid out exactly as the reference .NET serializer
// lays it out, so that files stay readable by both.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/formats/NrbfObject.h"

namespace camins {

class NrbfWriter {
 public:
  // Header, binary library, the class record with its inline members, then every non-null array
  // in member order, then the message end. Ids: root 1, library 2, arrays from 3 on.
  static std::vector<std::uint8_t> Write(const NrbfObject& root);
};

}  // namespace camins
