// The base of every behaviour placed on a scene object: life-cycle hooks, methods reachable by
// name (messages and delayed calls), and resumable routines that end with it.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>

#include "engine/core/WeakRef.h"
#include "engine/routines/Routine.h"

namespace camins {

class GameObject;
class Transform;
class Engine;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  bool isActiveAndEnabled() const;

  // Components of a type with a lower order update first in every frame (default 0).
  virtual int ExecutionOrder() const { return 0; }
  // True while the component changes what is on screen by itself (particles, a shaking label):
  // the frame loop then keeps drawing.
  virtual bool Animating() const { return false; }

  // Life cycle.
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}

  // Methods by name: what messages and delayed calls reach. False when the name is unknown.
  bool CallMethod(const std::string& name, const std::any& arg = {});
  bool HasMethod(const std::string& name) const { return methods_.count(name) != 0; }

  // Routines: a routine runs at once up to its first wait, then from the scheduler.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Calls the method of that name after some seconds of game time.
  void Invoke(const std::string& method, float seconds);
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  bool IsInvoking(const std::string& method) const;

  WeakRef<Component> Weak() { return WeakRef<Component>(this, life_); }
  template <class T>
  WeakRef<T> WeakAs() {
    return WeakCast<T>(Weak());
  }

 protected:
  // Makes a method reachable by name; with an argument type, messages carry that type.
  void RegisterMethod(const std::string& name, std::function<void()> fn);
  template <class Arg>
  void RegisterMethod(const std::string& name, std::function<void(Arg)> fn) {
    methods_[name] = [fn](const std::any& a) { fn(std::any_cast<std::decay_t<Arg>>(a)); };
  }

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  Lifetime life_;
  std::map<std::string, std::function<void(const std::any&)>> methods_;
};

}  // namespace camins
