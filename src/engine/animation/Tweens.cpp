/*
 * Builds the concrete tweens for transforms and colours on top of the current engine's
 * TweenManager. Each one supplies a begin closure that stores the start value and an apply closure
 * that mixes that value with the target and writes the result. The transform closures hold the
 * Transform by reference and rely on the manager checking the object's lifetime before each step.
 * Because the start is read at the first step, a tween queued now starts from wherever the value
 * is by then.
 */
#include "engine/animation/Tweens.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace camins {

namespace {
TweenManager& Manager() {
  return Engine::Current().tweens();
}

template <class T, class Get, class Set, class Lerp>
TweenId Drive(const Lifetime& life, float duration, Ease ease, Get get, Set set, T to, Lerp lerp) {
  // Both closures share this one heap value: begin writes it and apply reads it at every step.
  // Capturing a plain T would give each closure its own copy.
  auto from = std::make_shared<T>();
  return Manager().To(
      life, duration, ease, [from, get] { *from = get(); },
      [from, set, to, lerp](float k) { set(lerp(*from, to, k)); });
}
}  // namespace

float DeltaAngle(float from, float to) {
  // fmod keeps the sign of its first operand, so d lies between -360 and 360 and one correction is
  // enough. From 350 to 10: -340, then + 360 gives 20.
  float d = std::fmod(to - from, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}

TweenId TweenMove(Transform& t, Vector3 to, float duration, Ease ease) {
  return Drive(
      t.gameObject().life(), duration, ease, [&t] { return t.position(); },
      [&t](Vector3 v) { t.SetPosition(v); }, to, Vector3::Lerp);
}

TweenId TweenLocalMove(Transform& t, Vector3 to, float duration, Ease ease) {
  return Drive(
      t.gameObject().life(), duration, ease, [&t] { return t.localPosition(); },
      [&t](Vector3 v) { t.SetLocalPosition(v); }, to, Vector3::Lerp);
}

TweenId TweenLocalMoveAxis(Transform& t, Axis axis, float to, float duration, Ease ease) {
  // Returns a reference, so the same lambda serves to read the axis and to write it.
  auto component = [axis](Vector3& v) -> float& {
    return axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z;
  };
  return Drive(
      t.gameObject().life(), duration, ease,
      [&t, component] {
        Vector3 v = t.localPosition();
        return component(v);
      },
      [&t, component](float f) {
        // The position is read afresh at every step and just one component replaced, so tweens on
        // other axes can run at the same time.
        Vector3 v = t.localPosition();
        component(v) = f;
        t.SetLocalPosition(v);
      },
      to, [](float a, float b, float k) { return a + (b - a) * k; });
}

TweenId TweenRotate(Transform& t, Vector3 toEuler, float duration, Ease ease) {
  auto from = std::make_shared<Vector3>();
  return Manager().To(
      t.gameObject().life(), duration, ease, [from, &t] { *from = t.eulerAngles(); },
      [from, &t, toEuler](float k) {
        Vector3 f = *from;
        // Each angle runs from the stored start by its shorter difference and may pass 360: from
        // 350 to 10 the halfway value is 360 and the last is 370.
        t.SetEulerAngles({f.x + DeltaAngle(f.x, toEuler.x) * k,
                          f.y + DeltaAngle(f.y, toEuler.y) * k,
                          f.z + DeltaAngle(f.z, toEuler.z) * k});
      });
}

TweenId TweenScale(Transform& t, Vector3 to, float duration, Ease ease) {
  return Drive(
      t.gameObject().life(), duration, ease, [&t] { return t.localScale(); },
      [&t](Vector3 v) { t.SetLocalScale(v); }, to, Vector3::Lerp);
}

TweenId TweenColor(const Lifetime& target, std::function<Color()> get,
                   std::function<void(Color)> set, Color to, float duration, Ease ease) {
  return Drive(target, duration, ease, std::move(get), std::move(set), to, Color::Lerp);
}

}  // namespace camins
