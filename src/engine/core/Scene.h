// One loaded scene: its name and its root objects, which it owns.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace camins {

// A scene holds its trees by their roots, each behind a unique_ptr, so references to objects stay
// valid when the list grows or a tree changes scene.
class GameObject;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  GameObject& CreateObject(const std::string& name);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneManager;
  friend void DontDestroyOnLoad(GameObject&);

  // The root must not be null; it is used before it is stored.
  void Adopt(std::unique_ptr<GameObject> root);
  // The caller becomes the owner: dropping the result destroys the tree.
  std::unique_ptr<GameObject> Release(GameObject& root);

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace camins
