/*
 * Compares two snapshots of overlapping pairs to turn plain box tests into enter, stay and exit
 * events. Each step pairs up the live volumes, tells both sides of every contact that has ended,
 * then reports the current ones, and keeps the new list for the next step. Receivers run in the
 * middle of this and may hide or destroy objects, so a contact holds weak references that are
 * checked again just before each call. The ray test reads the same list of live volumes and keeps
 * no state.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/physics/TriggerReceiver.h"

namespace camins {

namespace {

std::vector<Collider*> LiveColliders() {
  std::vector<Collider*> out = FindObjectsOfType<Collider>();
  std::erase_if(out, [](Collider* c) { return !c->enabled() || c->gameObject().destroyPending(); });
  return out;
}

enum class Event { Enter, Stay, Exit };

// Tells every enabled receiver on the collider's object; one that fails does not stop the others.
void Tell(const WeakRef<Collider>& to, Event event, const std::string& otherTag) {
  Collider* c = to.Get();
  if (!c || !c->gameObject().activeInHierarchy() || c->gameObject().destroyPending()) return;
  for (TriggerReceiver* r : c->gameObject().GetComponents<TriggerReceiver>()) {
    // The receiver interface is not itself a component, hence the cross-cast; a receiver that is
    // no component has no enabled flag and is told regardless.
    auto* component = dynamic_cast<Component*>(r);
    if (component && !component->enabled()) continue;
    try {
      switch (event) {
        case Event::Enter:
          r->OnTriggerEnter(otherTag);
          break;
        case Event::Stay:
          r->OnTriggerStay(otherTag);
          break;
        case Event::Exit:
          r->OnTriggerExit(otherTag);
          break;
      }
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  }
}

}  // namespace

void Physics::Step() {
  std::vector<Collider*> colliders = LiveColliders();
  std::vector<Bounds> bounds;
  bounds.reserve(colliders.size());
  for (Collider* c : colliders) bounds.push_back(c->bounds());

  std::vector<Contact> now;
  for (std::size_t i = 0; i < colliders.size(); ++i)
    for (std::size_t j = i + 1; j < colliders.size(); ++j) {
      Collider* a = colliders[i];
      Collider* b = colliders[j];
      if (!a->isTrigger && !b->isTrigger) continue;
      if (&a->gameObject() == &b->gameObject() || !bounds[i].Intersects(bounds[j])) continue;
      // The tags are copied here so that a later exit can still name an object that is gone by
      // then.
      now.push_back({{a->WeakAs<Collider>(), a, a->gameObject().tag()},
                     {b->WeakAs<Collider>(), b, b->gameObject().tag()}});
    }

  // The same two live volumes, in either order (a change of hierarchy can swap them).
  auto same = [](const Contact& x, const Contact& y) {
    // A freed volume's address can be reused by a new one, so equal ids count only while the
    // references of x are alive. That is why x must be the older contact.
    return x.a.collider && x.b.collider &&
           ((x.a.id == y.a.id && x.b.id == y.b.id) || (x.a.id == y.b.id && x.b.id == y.a.id));
  };
  auto tagOf = [](const Side& s) { return s.collider ? s.collider->gameObject().tag() : s.tag; };
  std::vector<Contact> previous;
  // A volume disabled since the last step is not in the live list, so its contacts count as ended
  // too.
  previous.swap(contacts_);
  for (const Contact& old : previous)
    if (std::none_of(now.begin(), now.end(), [&](const Contact& c) { return same(old, c); })) {
      Tell(old.a.collider, Event::Exit, tagOf(old.b));
      Tell(old.b.collider, Event::Exit, tagOf(old.a));
    }
  for (const Contact& c : now) {
    bool known = std::any_of(previous.begin(), previous.end(),
                             [&](const Contact& old) { return same(old, c); });
    Event e = known ? Event::Stay : Event::Enter;
    Tell(c.a.collider, e, c.b.tag);
    Tell(c.b.collider, e, c.a.tag);
  }
  contacts_ = std::move(now);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, bool hitTriggers) {
  bool found = false;
  for (Collider* c : LiveColliders()) {
    if (c->isTrigger && !hitTriggers) continue;
    RaycastHit h;
    // hit is written only for a nearer volume and stays untouched on a miss. With distances 5, 3
    // and 3 the second volume is kept.
    if (c->Raycast(ray, h, maxDistance) && (!found || h.distance < hit.distance)) {
      hit = h;
      found = true;
    }
  }
  return found;
}

}  // namespace camins
