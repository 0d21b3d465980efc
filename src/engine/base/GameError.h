// The game's own errors: one small family, so that the engine's catch sites and tests can tell
// them apart from a library's exceptions.
#pragma once

#include <stdexcept>
#include <string>

namespace camins {

class GameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An argument with a wrong value.
class ArgumentError : public GameError {
 public:
  using GameError::GameError;
};

// An argument that is missing; the message names it.
class ArgumentNullError : public ArgumentError {
 public:
  explicit ArgumentNullError(const std::string& paramName)
      : ArgumentError("Value cannot be null. (Parameter '" + paramName + "')"),
        paramName_(paramName) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

}  // namespace camins
