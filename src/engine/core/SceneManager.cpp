/*
 * Asynchronous loads and unloads queue in pending_, and ProcessPending carries them out in order,
 * stopping at the first load that is not ready. LoadScene skips the queue; both ways end in
 * DoLoad, which runs the builder with building_ set so that SceneForNewObjects picks the scene
 * under construction. The survivors' scene is kept outside scenes_, so a Single load leaves it
 * alone and UnloadAll has to empty it separately.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace camins {

namespace {
// Surviving objects live here; it is never active and never unloaded by a load.
const char kSurvivorScene[] = "DontDestroyOnLoad";
}  // namespace

SceneManager::SceneManager() : survivors_(std::make_unique<Scene>(kSurvivorScene)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, SceneBuilder builder, ScenePreparer prepare) {
  builders_[name] = std::move(builder);
  // Registering a name again without a preparer removes the old one, which would otherwise prepare
  // for a builder that has been replaced.
  if (prepare)
    preparers_[name] = std::move(prepare);
  else
    preparers_.erase(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (!IsRegistered(name)) {
    Log::Error("Scene '" + name +
               "' couldn't be loaded because it has not been added to the build");
    // Handed back as finished, so a caller that waits for isDone does not wait for ever.
    op->progress = 1;
    op->isDone = true;
    return op;
  }
  SceneReadiness ready;
  // If the preparer throws, ready stays empty, and ProcessPending takes an empty check as ready.
  if (auto it = preparers_.find(name); it != preparers_.end()) {
    try {
      ready = it->second();
    } catch (const std::exception& e) {
      Log::Error("Scene '" + name +
                 "' could not be prepared, it is built as it comes: " + e.what());
    }
  }
  pending_.push_back({name, false, mode, op, std::move(ready)});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({name, true, LoadSceneMode::Additive, op, {}});
  return op;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!IsRegistered(name)) {
    Log::Error("Scene '" + name +
               "' couldn't be loaded because it has not been added to the build");
    return false;
  }
  DoLoad(name, mode);
  return true;
}

void SceneManager::ProcessPending() {
  if (!built_.empty()) {
    built_.clear();
#ifdef __GLIBC__
    // The new scene's pictures were made before the old scene went, above its memory in the
    // heap: what the old one freed is a hole the heap would keep, unless given back.
    malloc_trim(0);
#endif
  }
  std::vector<Pending> work;
  // Builders and code run by an unload may queue more work. Taking the list out first keeps p
  // valid while they do, and leaves their requests for a later call.
  work.swap(pending_);
  for (std::size_t i = 0; i < work.size(); ++i) {
    Pending& p = work[i];
    // With A built, B not ready and C behind it, B and C go back to the front of pending_, ahead
    // of anything queued while A was being built.
    if (p.ready && !p.ready()) {
      // In the order asked: this load and whatever was asked after it wait for the next frame.
      pending_.insert(pending_.begin(), std::make_move_iterator(work.begin() + std::ptrdiff_t(i)),
                      std::make_move_iterator(work.end()));
      return;
    }
    if (p.unload) {
      if (Scene* s = GetSceneByName(p.name)) {
        DoUnload(*s);
      } else {
        Log::Error("Scene to unload is invalid: " + p.name);
      }
    } else {
      DoLoad(p.name, p.mode);
      if (p.ready) built_.push_back(std::move(p.ready));
    }
    // Done means dealt with, not successful: it is also set when the builder threw a
    // std::exception or the scene to unload was not found.
    p.op->progress = 1;
    p.op->isDone = true;
  }
}

void SceneManager::DoLoad(const std::string& name, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    while (!scenes_.empty()) DoUnload(*scenes_.back());
  }
  scenes_.push_back(std::make_unique<Scene>(name));
  Scene& scene = *scenes_.back();
  // An additive scene becomes active only when no other scene is.
  if (mode == LoadSceneMode::Single || !active_) active_ = &scene;
  Engine& engine = Engine::Current();
  // A builder may itself load another scene additively; the outer one is remembered so that
  // objects created after that go to it again.
  Scene* outer = building_;
  building_ = &scene;
  engine.BeginConstruction();
  try {
    // The lookup cannot miss: both load paths check the name first, and builders are never
    // removed. After a std::exception the scene stays loaded with whatever was built so far.
    builders_.at(name)(scene);
  } catch (const std::exception& e) {
    Log::Error("Scene '" + name + "' failed to build: " + e.what());
  }
  building_ = outer;
  engine.EndConstruction();
}

// The roots go while the scene is still listed, so code run by their destruction can still find
// it. The loop ends only because DestroyNow takes each root out of roots_.
void SceneManager::DoUnload(Scene& scene) {
  Engine& engine = Engine::Current();
  while (!scene.roots_.empty()) engine.DestroyNow(*scene.roots_.back());
  auto it =
      std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
  // Keeps the scene alive past the erase, for the comparison with active_; the oldest scene left
  // then becomes active.
  std::unique_ptr<Scene> gone = std::move(*it);
  scenes_.erase(it);
  if (active_ == gone.get()) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void SceneManager::UnloadAll() {
  while (!scenes_.empty()) DoUnload(*scenes_.back());
  // Survivors go last, so they are still there while the ordinary scenes are torn down.
  Engine& engine = Engine::Current();
  while (!survivors_->roots_.empty()) engine.DestroyNow(*survivors_->roots_.back());
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

std::vector<Scene*> SceneManager::AllScenes() const {
  std::vector<Scene*> out = LoadedScenes();
  out.push_back(survivors_.get());
  return out;
}

Scene& SceneManager::SceneForNewObjects() {
  if (building_) return *building_;
  if (!active_) {
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    active_ = scenes_.back().get();
  }
  return *active_;
}

}  // namespace camins
