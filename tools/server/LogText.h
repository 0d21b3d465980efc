// Outside text (a request's path, a client's header) made safe to print as part of one log line.
#pragma once

#include <string>
#include <string_view>

namespace camins::http {

// The text with everything a terminal or a log reader would act on written out instead: control
// characters (C0, DEL, C1), bytes that are not UTF-8, the Unicode line and paragraph separators and
// the bidirectional controls, and the backslash that starts each escape. Other UTF-8, such as
// Catalan letters, stays as it is.
std::string EscapeForLog(std::string_view text);

}  // namespace camins::http
