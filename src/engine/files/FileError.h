// A failed file operation, with the path and the system's reason in its message, so that a
// catch site can log one line that says what went wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace camins {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // "cannot <action> <path>: <reason of errno>"
  static FileError FromErrno(const std::string& action, const std::string& path, int error);
};

}  // namespace camins
