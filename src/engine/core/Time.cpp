/*
 * Forwards to the current engine's clock and keeps no state of its own; SetTimeScale stores the
 * scale unchecked and leaves deltaTime as it is.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace camins {

float Time::deltaTime() {
  return Engine::Current().clock().deltaTime;
}
float Time::unscaledDeltaTime() {
  return Engine::Current().clock().unscaledDeltaTime;
}
double Time::time() {
  return Engine::Current().clock().time;
}
std::uint64_t Time::frameCount() {
  return Engine::Current().clock().frameCount;
}
float Time::timeScale() {
  return Engine::Current().clock().timeScale;
}
void Time::SetTimeScale(float scale) {
  Engine::Current().clock().timeScale = scale;
}

}  // namespace camins
