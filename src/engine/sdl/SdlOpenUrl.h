// Opening a web address in the system browser through SDL. The application hands over only http
// and https addresses; SDL passes the text to the system's opener as one argument, with no shell.
#pragma once

#include <string>

namespace camins::sdl {

bool SdlOpenUrl(const std::string& url);

}  // namespace camins::sdl
