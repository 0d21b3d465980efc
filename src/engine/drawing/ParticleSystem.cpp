/*
 * Runs a particle effect as a list of live particles, simulated on the CPU and drawn as one
 * triangle batch. Play starts emission, Simulate ages and moves what exists before adding new
 * particles, and Paint only reads the list. Two flags carry the state: emitting_ means new
 * particles may appear, while playing_ stays set until the last one is gone, so Stop lets the
 * effect run out.
 */
#include "engine/drawing/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/drawing/Graphics.h"

namespace camins {

namespace {
constexpr float kDegToRad = 3.14159265f / 180.f;
}

// A reversed range collapses to its min, because the distribution requires its lower bound not to
// exceed the upper.
float ParticleSystem::Draw(FloatRange r) {
  return std::uniform_real_distribution<float>(r.min, std::max(r.min, r.max) + 1e-9f)(random_);
}

void ParticleSystem::Play() {
  // Seeding happens once, so Restart carries the random sequence on instead of repeating it.
  if (!seeded_) {
    random_.seed(seed);
    seeded_ = true;
  }
  if (emitting_) return;
  if (!playing_) time_ = 0;
  playing_ = emitting_ = true;
  emitDebt_ = 0;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop() {
  emitting_ = false;
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
  if (!emitting_) playing_ = false;
}

void ParticleSystem::Restart() {
  particles_.clear();
  emitting_ = playing_ = false;
  Play();
}

void ParticleSystem::Start() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime());
}

void ParticleSystem::Emit(int count) {
  const Transform& t = transform();
  Vector3 origin = worldSpace ? t.position() : Vector3();
  Quaternion rot = worldSpace ? t.rotation() : Quaternion::Identity();
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    Particle p;
    float a = Draw({-spread * 0.5f, spread * 0.5f}) * kDegToRad;
    Vector3 dir = rot * Vector3(-std::sin(a), std::cos(a), 0);
    // The square root spreads births evenly over the disc: a draw of 0.25 gives half the radius,
    // which encloses a quarter of the area.
    float r = shapeRadius * std::sqrt(Draw({0, 1}));
    float ra = Draw({0, 6.2831853f});
    p.position = origin + rot * Vector3(r * std::cos(ra), r * std::sin(ra), 0);
    p.velocity = dir * Draw(startSpeed);
    // Paint divides by the lifetime, so it must not reach zero.
    p.lifetime = std::max(1e-3f, Draw(startLifetime));
    p.size = Draw(startSize);
    p.rotation = Draw(startRotation);
    p.spin = Draw(angularVelocity);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!playing_ || dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  // A step that crosses the end of a looping cycle is split there: with duration 5, time_ 4.9 and
  // dt 0.3, it emits for 0.1, restarts the clock, fires the burst, then emits for 0.2.
  float left = dt;
  while (emitting_ && left > 0) {
    float step = duration > 0 ? std::min(left, duration - time_) : left;
    // Fractions carry over: a rate of 10 with steps of 0.016 adds 0.16 each time, so the seventh
    // step emits one particle and keeps 0.12.
    emitDebt_ += emissionRate * step;
    int n = int(emitDebt_);
    emitDebt_ -= float(n);
    Emit(n);
    time_ += step;
    left -= step;
    if (duration <= 0) {
      if (!loop) emitting_ = false;
      break;
    }
    if (time_ >= duration) {
      if (loop) {
        time_ = 0;
        if (burstCount > 0) Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Paint(const PaintContext& ctx) {
  if (particles_.empty()) return;
  Sprite look = sprite ? sprite : ctx.graphics.DotSprite();
  Rect uv = look.UV();
  Vector3 s = transform().lossyScale();
  float scale = std::fabs(s.x);
  std::vector<Vertex> v;
  std::vector<int> idx;
  v.reserve(particles_.size() * 4);
  idx.reserve(particles_.size() * 6);
  for (const Particle& p : particles_) {
    Vector3 w = worldSpace ? p.position : ctx.world.Point(p.position);
    Vector2 c;
    if (!ctx.projector.ToPixels(w, c)) continue;
    float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    float half =
        0.5f * p.size * (1 + (endSizeFactor - 1) * life) * scale * ctx.projector.PixelsPerUnit(w);
    if (half <= 0) continue;
    Color col = Color::Lerp(startColor, endColor, life);
    float a = -p.rotation * kDegToRad;  // screen y points down
    Vector2 ax{std::cos(a) * half, std::sin(a) * half}, ay{-ax.y, ax.x};
    // Taken from the vertices, not the particle index, since skipped particles add none.
    int base = int(v.size());
    v.push_back({c - ax - ay, col, {uv.x, uv.y}});
    v.push_back({c + ax - ay, col, {uv.xMax(), uv.y}});
    v.push_back({c + ax + ay, col, {uv.xMax(), uv.yMax()}});
    v.push_back({c - ax + ay, col, {uv.x, uv.yMax()}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (!idx.empty()) ctx.renderer.DrawTriangles(look.texture.get(), v, idx);
}

}  // namespace camins
