/*
 * Passes the address on to the current engine's application.
 */
#include "presentation/OpenURL.h"

#include "engine/core/Engine.h"

namespace camins {

void OpenURL::OpenWebsite(const std::string& url) {
  Engine::Current().application().OpenURL(url);
}

}  // namespace camins
