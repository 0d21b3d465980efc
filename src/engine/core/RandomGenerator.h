// The engine-wide random generator, seedable so that scripted runs repeat.
#pragma once

#include <cstdint>
#include <random>

namespace camins {

class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint32_t seed = std::random_device{}()) : engine_(seed) {}
  void InitState(std::uint32_t seed) { engine_.seed(seed); }

  // a <= i < b; a when a equals b (and when b < a).
  int Range(int a, int b);
  // a <= f <= b.
  float Range(float a, float b);
  float Value() { return Range(0.f, 1.f); }

 private:
  std::mt19937 engine_;
};

// The generator of the running engine.
class Random {
 public:
  static int Range(int a, int b);
  static float Range(float a, float b);
  static float value();
  static void InitState(std::uint32_t seed);
};

}  // namespace camins
