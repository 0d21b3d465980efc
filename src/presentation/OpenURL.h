// Opens a web address in the system browser from a control (the credits, the school's site).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace camins {

class OpenURL : public Component {
 public:
  // Only http and https addresses reach the browser; anything else is refused with a log line.
  void OpenWebsite(const std::string& url);
};

}  // namespace camins
