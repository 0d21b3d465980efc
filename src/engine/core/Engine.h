// The engine's frame context: scenes, the scheduler, tweens, the random generator, the clock and
// the application, and the order in which one frame runs them. One engine runs at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/TweenManager.h"
#include "engine/core/Application.h"
#include "engine/core/AssetsFolder.h"
#include "engine/core/FrameService.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/routines/Scheduler.h"

namespace camins {

class Component;
class FrameService;
class HttpClient;
class GameObject;

struct EnginePaths {
  std::string dataDir = ".";
  std::string assetsDir = AssetsFolder::Default();
  // Where the packaged files left out of assetsDir are fetched from (the web build keeps its
  // packaged defaults' pictures and sounds beside the page); empty: nowhere.
  std::string assetsUrl;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; using the engine's services without one is a programming error.
  static Engine& Current();
  static bool HasCurrent();

  SceneManager& scenes() { return scenes_; }
  Scheduler& scheduler() { return scheduler_; }
  TweenManager& tweens() { return tweens_; }
  RandomGenerator& random() { return random_; }
  Application& application() { return application_; }
  const FrameClock& clock() const { return clock_; }
  FrameClock& clock() { return clock_; }
  EnginePaths& paths() { return paths_; }
  // Downloads, moved on once per frame before the components update.
  HttpClient& http();
  void SetHttpClient(std::unique_ptr<HttpClient> client);

  // Services take part in every frame in the order they were added; they stay owned by the caller.
  void AddService(FrameService& service);
  void RemoveService(FrameService& service);
  // The first service of that type (input, physics, audio), or none.
  template <class T>
  T* FindService() const {
    for (FrameService* s : services_)
      if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }

  // One frame: scene loads → services (input, physics, downloads) → Start → Update → frame
  // waits and delayed calls → tweens → drawing → end-of-frame waits → destroys.
  // `draw` false runs the frame without its drawing step, for a look round while asleep.
  void Frame(float deltaTime, bool draw = true);
  // Every service's Settle, before a stepped run's frame.
  void Settle() {
    for (FrameService* s : services_) s->Settle();
  }
  // True when something will change on the next frame without outside input.
  bool NeedsFrame() const;
  // An object was shown, hidden or destroyed: if that happens after the frame's drawing (an
  // end-of-frame routine, a look round), the next frame must draw it.
  void NoteShownChange() { shownChanged_ = true; }
  // Seconds of real time until a timed wait or delayed call is due; negative when none is.
  double SecondsToNextWake() const;
  // How long the last frame spent drawing (the services' drawing step).
  double lastDrawSeconds() const { return lastDrawSeconds_; }

  // Objects and components.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DestroyNow(GameObject& object);
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();
  std::size_t componentCount() const { return updating_.size() + pendingStart_.size(); }

  // Called by objects.
  void Register(Component& c);
  void WakeTree(GameObject& object);

 private:
  void RunStarts();
  void RunUpdates();
  void RunDestroys();
  void Awake(Component& c);
  void Unregister(std::vector<Component*>& list);

  SceneManager scenes_;
  Scheduler scheduler_;
  TweenManager tweens_;
  RandomGenerator random_;
  Application application_;
  FrameClock clock_;
  EnginePaths paths_;
  std::vector<FrameService*> services_;
  std::unique_ptr<HttpClient> http_;

  std::vector<Component*> updating_;      // started, sorted by execution order
  std::vector<Component*> pendingStart_;  // awake, waiting for their first frame
  std::vector<Component*> pendingAwake_;  // made while a scene or template was being built
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  int constructionDepth_ = 0;
  double lastDrawSeconds_ = 0;
  bool listsDirty_ = false;
  bool shownChanged_ = false;  // since the last drawing step
  Engine* previous_ = nullptr;
};

}  // namespace camins
