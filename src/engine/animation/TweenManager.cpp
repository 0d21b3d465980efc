/*
 * Keeps a list of running tweens and advances them once per Update. To only queues a tween; its
 * begin call waits for the first Step, which then feeds eased fractions to apply until the
 * duration is used up. Ending a tween just sets its killed flag, and the sweep at the end of
 * Update removes the entry, so lookups have to skip flagged ones.
 */
#include "engine/animation/TweenManager.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace camins {

TweenId TweenManager::To(const Lifetime& target, float duration, Ease ease,
                         std::function<void()> begin, std::function<void(float)> apply) {
  auto t = std::make_unique<Tween>();
  // Ids count up from 1 and are not reused, so a stale id finds nothing and 0 can mean no tween.
  t->id = nextId_++;
  t->target = target.Watch();
  t->duration = duration;
  t->ease = ease;
  t->begin = std::move(begin);
  t->apply = std::move(apply);
  TweenId id{t->id};
  tweens_.push_back(std::move(t));
  return id;
}

TweenManager::Tween* TweenManager::FindTween(std::uint64_t id) {
  for (auto& t : tweens_)
    if (t->id == id && !t->killed) return t.get();
  return nullptr;
}

void TweenManager::OnComplete(TweenId id, std::function<void()> done) {
  if (Tween* t = FindTween(id.value)) t->done = std::move(done);
}

void TweenManager::Kill(TweenId id, bool complete) {
  Tween* t = FindTween(id.value);
  if (!t) return;
  // The extra second pushes the fraction past 1 despite rounding: with duration 2 and elapsed 0.5
  // the step is 2.5, giving 3 / 2, cut to 1. The done call runs too.
  if (complete && !t->target.expired()) Step(*t, t->duration - t->elapsed + 1);
  t->killed = true;
}

void TweenManager::KillAll(const Lifetime& target) {
  auto watched = target.Watch();
  // Two weak pointers share an owner when neither orders before the other; this works even after
  // the target has expired. No done call is made.
  for (auto& t : tweens_)
    if (!t->target.owner_before(watched) && !watched.owner_before(t->target)) t->killed = true;
}

bool TweenManager::IsActive(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
    return t->id == id.value && !t->killed && !t->target.expired();
  });
}

std::size_t TweenManager::ActiveCount() const {
  return std::count_if(tweens_.begin(), tweens_.end(),
                       [](const auto& t) { return !t->killed && !t->target.expired(); });
}

void TweenManager::Step(Tween& t, float deltaTime) {
  if (!t.started) {
    t.started = true;
    if (t.begin) t.begin();
  }
  t.elapsed += deltaTime;
  float fraction = t.duration <= 0 ? 1.f : std::min(1.f, t.elapsed / t.duration);
  t.apply(EaseValue(t.ease, fraction));
  if (fraction >= 1.f) {
    // Flagged before done runs, so the callback already sees this tween as inactive.
    t.killed = true;
    if (t.done) t.done();
  }
}

void TweenManager::Update(float deltaTime) {
  // Tweens started by a completion call take their first step in the next frame.
  std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Callbacks may add tweens and make the vector reallocate; the reference holds because each
    // Tween has its own heap allocation.
    Tween& t = *tweens_[i];
    if (t.killed) continue;
    if (t.target.expired()) {
      t.killed = true;
      continue;
    }
    try {
      Step(t, deltaTime);
    } catch (const std::exception& e) {
      // A throwing callback ends its own tween, and the rest still get their step this frame.
      t.killed = true;
      Log::Error(e.what());
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->killed; }),
                tweens_.end());
}

}  // namespace camins
