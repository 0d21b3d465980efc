// A failed file operation, with the path and the system's reason in its message, so that a
// catch site can log one line that says what went wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace camins {

class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& message, int code = 0)
      : std::runtime_error(message), code_(code) {}
  // "cannot <action> <path>: <reason of errno>"
  static FileError FromErrno(const std::string& action, const std::string& path, int error);
  // The system's error number, 0 when the failure was not the system's.
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace camins
