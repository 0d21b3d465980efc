#include "engine/core/RandomGenerator.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"

namespace camins {

int RandomGenerator::Range(int a, int b) {
  if (b <= a) return a;
  return std::uniform_int_distribution<int>(a, b - 1)(engine_);
}

float RandomGenerator::Range(float a, float b) {
  if (b <= a) return a;
  // The distribution leaves out its upper end; the step past it puts b back in.
  return std::uniform_real_distribution<float>(
      a, std::nextafter(b, std::numeric_limits<float>::max()))(engine_);
}

int Random::Range(int a, int b) {
  return Engine::Current().random().Range(a, b);
}
float Random::Range(float a, float b) {
  return Engine::Current().random().Range(a, b);
}
float Random::value() {
  return Engine::Current().random().Value();
}
void Random::InitState(std::uint32_t seed) {
  Engine::Current().random().InitState(seed);
}

}  // namespace camins
