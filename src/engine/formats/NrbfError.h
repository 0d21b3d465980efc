// The one error of the MS-NRBF reader and of lookups in its value model: a stream that does not
// hold what its records claim, or a member that is missing or of another type.
#pragma once

#include <stdexcept>

namespace camins {

class NrbfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace camins
