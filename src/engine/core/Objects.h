// Finding, copying, destroying and keeping objects across scene loads, over every loaded scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace camins {

// An object template: fills a new object (its components, fields and children).
using Prefab = std::function<void(GameObject&)>;

// A new object built by the template under `parent` (or at the root of the current scene).
GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr,
                        const std::string& name = "");

// Takes effect at the end of the frame; weak handles read empty from then on.
void Destroy(GameObject& object);
void Destroy(Component& component);
// At once, with OnDestroy; for tests and teardown, never inside a frame's update.
void DestroyImmediate(GameObject& object);

// The object survives scene loads; it moves to the root of the survivors' scene.
void DontDestroyOnLoad(GameObject& object);

GameObject* FindWithTag(const std::string& tag, bool includeInactive = false);
std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag,
                                                bool includeInactive = false);
GameObject* FindByName(const std::string& name, bool includeInactive = false);

// Visits every object of every scene, parents first; hidden objects only when asked.
void ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive = false);

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Scene* s : Engine::Current().scenes().AllScenes())
    for (auto& root : s->roots()) {
      auto found = root->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), found.begin(), found.end());
    }
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Scene* s : Engine::Current().scenes().AllScenes())
    for (auto& root : s->roots())
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

}  // namespace camins
