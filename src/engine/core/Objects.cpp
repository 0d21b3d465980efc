/*
 * Free functions that act on the current engine: they build objects from templates, hand
 * destruction over to the engine, move a tree to the survivors' scene and search. FindByName and
 * FindGameObjectsWithTag both go through ForEachObject, so their results follow scene order and,
 * within a scene, depth-first order from the roots.
 */
#include "engine/core/Objects.h"

#include "engine/core/Scene.h"

namespace camins {

GameObject& Instantiate(const Prefab& prefab, GameObject* parent, const std::string& name) {
  Engine& engine = Engine::Current();
  // Begin and End must stay paired: a template that throws still closes the construction here
  // before the exception goes on to the caller.
  engine.BeginConstruction();
  GameObject& go = GameObject::Create(name.empty() ? "GameObject" : name, parent);
  try {
    prefab(go);
  } catch (...) {
    engine.EndConstruction();
    throw;
  }
  engine.EndConstruction();
  return go;
}

void Destroy(GameObject& object) {
  Engine::Current().Destroy(object);
}
void Destroy(Component& component) {
  Engine::Current().Destroy(component);
}

void DestroyImmediate(GameObject& object) {
  Engine::Current().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject& object) {
  // Scenes own whole trees through their roots, so a call on a child takes everything with it:
  // with A > B > C, a call on C flags and moves all three.
  GameObject* root = &object;
  while (root->parent()) root = root->parent();
  root->ForEachInTree([](GameObject& o) { o.dontDestroyOnLoad_ = true; });
  Scene& survivors = Engine::Current().scenes().SurvivorScene();
  // Without this return, a root already among the survivors would be taken out and appended again,
  // changing its place in the order.
  if (root->scene() == &survivors) return;
  survivors.Adopt(root->scene()->Release(*root));
}

void ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    // Returning here skips the whole branch below a hidden object, not just the object itself.
    if (!includeInactive && !o.activeInHierarchy()) return;
    visit(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.GetChild(i));
  };
  for (Scene* s : Engine::Current().scenes().AllScenes())
    for (std::size_t i = 0; i < s->roots().size(); ++i) walk(*s->roots()[i]);
}

GameObject* FindWithTag(const std::string& tag, bool includeInactive) {
  auto all = FindGameObjectsWithTag(tag, includeInactive);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag, bool includeInactive) {
  std::vector<GameObject*> out;
  ForEachObject(
      [&](GameObject& o) {
        if (o.CompareTag(tag) && !o.destroyPending()) out.push_back(&o);
      },
      includeInactive);
  return out;
}

GameObject* FindByName(const std::string& name, bool includeInactive) {
  GameObject* found = nullptr;
  ForEachObject(
      [&](GameObject& o) {
        // The walk has no early stop, so later matches are passed over and the first in walk order
        // wins.
        if (!found && o.name() == name && !o.destroyPending()) found = &o;
      },
      includeInactive);
  return found;
}

}  // namespace camins
