/*
 * Keeps the object tree: who owns whom, which objects are shown, and how messages travel down. The
 * shown state is cached in activeInHierarchy_, so a change of flag or parent must go through
 * RefreshActive, which updates the whole subtree. WakeTree follows whenever an object becomes
 * shown, to wake components that were attached while it was hidden.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace camins {

GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(const std::string& name, GameObject* parent) {
  if (!parent) return Engine::Current().scenes().SceneForNewObjects().CreateObject(name);
  std::unique_ptr<GameObject> go(new GameObject(name, *parent->scene_));
  GameObject& ref = *go;
  go->parent_ = parent;
  // A child made under a hidden parent starts hidden, so its components do not wake yet.
  go->activeInHierarchy_ = parent->activeInHierarchy_;
  parent->children_.push_back(std::move(go));
  return ref;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  // Owner and list entry come before Register, which may run Awake at once; Awake can then use its
  // object and find the component on it.
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  Engine::Current().Register(ref);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool was = activeInHierarchy_;
  // Under a hidden parent only the object's own flag changes, and nothing wakes. WakeTree reads
  // the cached state, so the refresh must come first.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  if (was != activeInHierarchy_ && Engine::HasCurrent()) Engine::Current().NoteShownChange();
  if (!was && activeInHierarchy_) Engine::Current().WakeTree(*this);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (activeInHierarchy_ && !now) {
    // A hidden object's routines end, as they would if it were gone.
    for (auto& c : components_) c->StopAllCoroutines();
  }
  activeInHierarchy_ = now;
  // A child whose own flag is off stays hidden even when its parent is shown.
  for (auto& child : children_) child->RefreshActive(now);
}

void GameObject::SetSceneInTree(Scene* scene) {
  ForEachInTree([scene](GameObject& o) { o.scene_ = scene; });
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* p = this; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Such a move would make a ring of objects that own each other, cut off from the scene.
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("SetParent: " + name_ + " cannot be placed under its own descendant");
    return;
  }
  // The world pose depends on the parent, so it is read before the move.
  Vector3 pos = transform_.position();
  Quaternion rot = transform_.rotation();
  Vector3 scale = transform_.lossyScale();

  // Holds the object between the two owners; without it, erasing the old entry would destroy the
  // object.
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](auto& s) { return s.get() == this; });
    self = std::move(*it);
    siblings.erase(it);
  } else {
    self = scene_->Release(*this);
  }
  parent_ = parent;
  if (parent) {
    if (parent->scene_ != scene_) SetSceneInTree(parent->scene_);
    parent->children_.push_back(std::move(self));
  } else {
    scene_->Adopt(std::move(self));
  }

  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    Vector3 parentScale = parent ? parent->transform_.lossyScale() : Vector3::One();
    // A world scale of 2 under a parent scaled by 4 becomes a local 0.5. A parent axis scaled to 0
    // gives 0 instead of a division by zero.
    auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    transform_.SetLocalScale(
        {div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
  }
  bool was = activeInHierarchy_;
  RefreshActive(parent ? parent->activeInHierarchy_ : true);
  if (!was && activeInHierarchy_) Engine::Current().WakeTree(*this);
}

GameObject* GameObject::Find(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto& child : children_) {
    if (child->name_ != head) continue;
    if (slash == std::string::npos) return child.get();
    // A failed descent does not end the search: for "a/b" with two children named "a", the second
    // is tried when the first has no "b".
    if (GameObject* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void GameObject::SendMessage(const std::string& method, const std::any& arg, bool toHidden) {
  if ((!activeInHierarchy_ && !toHidden) || destroyPending_) return;
  // Handlers may add children or components; visit what was there when the message left.
  std::vector<WeakRef<Component>> targets;
  for (auto& c : components_) targets.push_back(c->Weak());
  std::vector<WeakRef<GameObject>> kids;
  for (auto& child : children_) kids.push_back(child->Weak());
  for (auto& t : targets)
    if (Component* c = t.Get(); c && !c->destroyed_) c->CallMethod(method, arg);
  for (auto& k : kids)
    if (GameObject* g = k.Get()) g->SendMessage(method, arg, toHidden);
}

}  // namespace camins
