/*
 * Gives components their link to the engine: named methods live in a table on the component, while
 * routines and delayed calls are handed to the current engine's scheduler with the component as
 * their key. An engine must therefore exist before those calls are made.
 */
#include "engine/core/Component.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace camins {

Transform& Component::transform() const {
  return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
  // The owner is null until the component is attached, so one still in its constructor counts as
  // inactive.
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::RegisterMethod(const std::string& name, std::function<void()> fn) {
  // The wrapper drops the argument, so a message that carries one still reaches a method that
  // takes none.
  methods_[name] = [fn](const std::any&) { fn(); };
}

bool Component::CallMethod(const std::string& name, const std::any& arg) {
  auto it = methods_.find(name);
  if (it == methods_.end()) return false;
  auto fn = it->second;  // the handler may register methods and move the table
  fn(arg);
  return true;
}

RoutineId Component::StartCoroutine(Routine routine) {
  // Hiding an object stops its routines, so none may start while it is hidden; the caller gets an
  // empty id.
  if (!owner_ || !owner_->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" +
               (owner_ ? owner_->name() : std::string()) + "' is inactive!");
    return {};
  }
  return Engine::Current().scheduler().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
  Engine::Current().scheduler().Stop(id);
}
void Component::StopAllCoroutines() {
  Engine::Current().scheduler().StopAll(*this);
}

void Component::Invoke(const std::string& method, float seconds) {
  Engine::Current().scheduler().Invoke(*this, method, seconds);
}
void Component::CancelInvoke(const std::string& method) {
  Engine::Current().scheduler().CancelInvoke(*this, method);
}
void Component::CancelInvoke() {
  Engine::Current().scheduler().CancelInvoke(*this, "");
}
bool Component::IsInvoking(const std::string& method) const {
  return Engine::Current().scheduler().IsInvoking(*this, method);
}

}  // namespace camins
