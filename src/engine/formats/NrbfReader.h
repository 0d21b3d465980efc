// Reads the root object of an MS-NRBF stream. It follows the format rather than one writer's
// layout, and never trusts the stream: every length, count and id is checked against what is left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/formats/NrbfObject.h"

namespace camins {

class NrbfReader {
 public:
  // The root named by the header, with its array members resolved by object id, whatever order
  // the records come in. NrbfError for a stream that is truncated, malformed or uses records this
  // reader does not know. Bytes after the message end are not read.
  static NrbfObject Read(const std::uint8_t* data, std::size_t size);
  static NrbfObject Read(const std::vector<std::uint8_t>& bytes);
};

}  // namespace camins
