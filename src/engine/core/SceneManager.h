// Scenes by name: builders registered once, loaded in place of all scenes or over them,
// unloaded by name. Loads asked for during a frame happen at the start of the next one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace camins {

enum class LoadSceneMode { Single, Additive };

struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
};

using SceneBuilder = std::function<void(Scene&)>;
// Asked once a frame, from the frame after its load was asked for, whether the scene may be built
// yet: what the build needs is made meanwhile (pictures decoded while the frames go on), and held
// until the build.
using SceneReadiness = std::function<bool()>;
// Called when a load of its scene is asked for; an empty answer builds at once.
using ScenePreparer = std::function<SceneReadiness()>;

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  void Register(const std::string& name, SceneBuilder builder, ScenePreparer prepare = {});
  bool IsRegistered(const std::string& name) const { return builders_.count(name) != 0; }

  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  // Loads at once, unprepared; for the first scene and for tests. False for an unknown name.
  bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

  Scene* GetActiveScene() const { return active_; }
  std::string activeSceneName() const { return active_ ? active_->name() : std::string(); }
  Scene* GetSceneByName(const std::string& name) const;
  // The loaded scenes in load order, the scene of surviving objects not among them.
  std::vector<Scene*> LoadedScenes() const;
  // Every scene that holds objects, the surviving objects' one last.
  std::vector<Scene*> AllScenes() const;
  Scene& SurvivorScene() { return *survivors_; }
  // Where objects created outside a scene build go; made on demand when nothing is loaded.
  Scene& SceneForNewObjects();

  void ProcessPending();
  bool HasPending() const { return !pending_.empty(); }
  void UnloadAll();

 private:
  struct Pending {
    std::string name;
    bool unload;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    SceneReadiness ready;  // empty: ready
  };

  void DoLoad(const std::string& name, LoadSceneMode mode);
  void DoUnload(Scene& scene);

  std::map<std::string, SceneBuilder> builders_;
  std::map<std::string, ScenePreparer> preparers_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> survivors_;
  std::vector<Pending> pending_;
  // What the last frame's builds were readied with, held one frame more: their scenes' objects
  // start in the frame of the build and ask for some of it then.
  std::vector<SceneReadiness> built_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
};

}  // namespace camins
