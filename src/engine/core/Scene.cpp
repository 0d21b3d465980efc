/*
 * Creates root objects and passes whole trees between scenes: Release gives up ownership without
 * destroying anything, and Adopt takes it over.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace camins {

Scene::Scene(std::string name) : name_(std::move(name)) {}

// Defined here because deleting the roots needs the complete GameObject type, which the header
// only declares.
Scene::~Scene() = default;

GameObject& Scene::CreateObject(const std::string& name) {
  std::unique_ptr<GameObject> go(new GameObject(name, *this));
  GameObject& ref = *go;
  roots_.push_back(std::move(go));
  return ref;
}

void Scene::Adopt(std::unique_ptr<GameObject> root) {
  root->SetSceneInTree(this);
  roots_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &root; });
  // A child, or a root of another scene, gives null and changes nothing.
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> out = std::move(*it);
  roots_.erase(it);
  return out;
}

}  // namespace camins
