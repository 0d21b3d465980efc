// A simple particle effect: emits particles for `duration` seconds (again and again when it
// loops) at a rate and in bursts, from the object's position along its up direction within a
// spread; each particle flies, falls, turns and fades over its lifetime. Stop() ends the emission
// and lets the emitted particles run out; Clear() removes them; Restart() starts over.
#pragma once

#include <random>
#include <vector>

#include "engine/drawing/Drawable.h"
#include "engine/drawing/Sprite.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace camins {

struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}
  constexpr FloatRange(float a, float b) : min(a), max(b) {}
};

class ParticleSystem : public Drawable {
 public:
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  bool worldSpace = true;  // emitted particles stay behind when the emitter moves
  FloatRange startLifetime{1};
  FloatRange startSpeed{2};
  FloatRange startSize{0.2f};
  FloatRange startRotation{0};    // degrees
  FloatRange angularVelocity{0};  // degrees per second
  Color startColor = Color::White();
  Color endColor = Color::White();  // reached at the end of a particle's life
  float endSizeFactor = 1;
  float gravity = 0;        // world units per second², downwards
  float emissionRate = 10;  // per second
  int burstCount = 0;       // at the start of every cycle
  float spread = 30;        // degrees around the up direction
  float shapeRadius = 0;
  int maxParticles = 1000;
  Sprite sprite;  // none: a soft round dot
  unsigned seed = 1;

  void Play();
  void Stop();
  void Clear();
  void Restart();
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return int(particles_.size()); }
  bool Animating() const override { return playing_ || !particles_.empty(); }
  float time() const { return time_; }

  void Start() override;
  void Update() override;
  // Advances the effect; Update does it with the frame time.
  void Simulate(float deltaTime);
  void Paint(const PaintContext& ctx) override;

 private:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0, lifetime = 1, size = 1, rotation = 0, spin = 0;
  };
  void Emit(int count);
  float Draw(FloatRange r);

  std::vector<Particle> particles_;
  std::minstd_rand random_{1};
  bool playing_ = false;
  bool emitting_ = false;
  bool seeded_ = false;
  float time_ = 0;
  float emitDebt_ = 0;
};

}  // namespace camins
