// The message of a failed file operation, built from the system's error number.
#include "engine/files/FileError.h"

#include <system_error>

namespace camins {

FileError FileError::FromErrno(const std::string& action, const std::string& path, int error) {
  return FileError("cannot " + action + " " + path + ": " + std::generic_category().message(error),
                   error);
}

}  // namespace camins
