// Tweens: a value driven from its start to its end over a duration with an easing. A tween is
// tied to the life of its target and dies with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/Ease.h"
#include "engine/core/WeakRef.h"

namespace camins {

struct TweenId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class TweenManager {
 public:
  // `begin` runs at the first step and captures the start value; `apply` gets the eased fraction.
  TweenId To(const Lifetime& target, float duration, Ease ease, std::function<void()> begin,
             std::function<void(float)> apply);
  void OnComplete(TweenId id, std::function<void()> done);
  // Stops a tween; with `complete` it jumps to its end first.
  void Kill(TweenId id, bool complete = false);
  void KillAll(const Lifetime& target);
  bool IsActive(TweenId id) const;
  std::size_t ActiveCount() const;

  void Update(float deltaTime);

 private:
  struct Tween {
    std::uint64_t id;
    std::weak_ptr<char> target;
    float duration;
    float elapsed = 0;
    Ease ease;
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> done;
    bool started = false;
    bool killed = false;
  };
  Tween* FindTween(std::uint64_t id);
  static void Step(Tween& t, float deltaTime);

  std::vector<std::unique_ptr<Tween>> tweens_;
  std::uint64_t nextId_ = 1;
};

}  // namespace camins
