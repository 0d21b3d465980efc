/*
 * Runs the frame and the life cycle of components. A new component passes from Register to Awake,
 * waits in pendingStart_ until its object is shown and it is enabled, then moves to updating_,
 * where it stays until it is destroyed. Destroy only queues; the queues are emptied at the end of
 * the frame, so pointers held by game code during the frame stay valid. The lists hold raw
 * pointers, and ownership stays with objects and scenes, so a component must leave the lists
 * before it is freed.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/FrameService.h"
#include "engine/core/GameObject.h"
#include "engine/http/HttpClient.h"

namespace camins {

namespace {
Engine* current = nullptr;

// Runs one step of game code; whatever escapes it is logged and ends only that step.
template <class F>
void Guarded(F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    Log::Error(e.what());
  } catch (...) {
    Log::Error("unknown error");
  }
}
}  // namespace

// Remembers the engine that was current, so that engines nest: the destructor puts the earlier one
// back, which requires them to end in reverse order.
Engine::Engine() : previous_(current) {
  current = this;
}

Engine::~Engine() {
  // Scenes go while this engine is still current, because OnDestroy hooks and components reach the
  // engine through Current().
  scenes_.UnloadAll();
  RunDestroys();
  http_.reset();
  current = previous_;
}

Engine& Engine::Current() {
  if (!current) {
    std::fprintf(stderr, "camins: the engine is used before it exists\n");
    std::abort();
  }
  return *current;
}

bool Engine::HasCurrent() {
  return current != nullptr;
}

void Engine::AddService(FrameService& service) {
  services_.push_back(&service);
}

void Engine::RemoveService(FrameService& service) {
  services_.erase(std::remove(services_.begin(), services_.end(), &service), services_.end());
}

void Engine::Frame(float deltaTime, bool draw) {
  clock_.unscaledDeltaTime = deltaTime;
  // With a timeScale of 0.5, a frame of 0.02 s moves game time by 0.01 s; unscaled time still
  // moves by 0.02 s.
  clock_.deltaTime = deltaTime * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  clock_.unscaledTime += deltaTime;
  ++clock_.frameCount;
  scheduler_.SetClock(clock_.frameCount, clock_.time);

  scenes_.ProcessPending();
  if (http_) Guarded([&] { http_->Poll(); });
  // A copy, so a service may be added or removed during the frame without upsetting the loops. One
  // removed midway is still called until the frame ends and must live that long.
  std::vector<FrameService*> services = services_;
  for (FrameService* s : services) Guarded([&] { s->BeforeUpdate(*this); });
  RunStarts();
  RunUpdates();
  scheduler_.ResumeFrameWaits(clock_.frameCount, clock_.time);
  tweens_.Update(clock_.deltaTime);
  auto drawStart = std::chrono::steady_clock::now();
  if (draw) {
    // Cleared before drawing rather than after, so a change made while the services draw still
    // asks for another frame.
    shownChanged_ = false;
    for (FrameService* s : services) Guarded([&] { s->Draw(*this); });
  }
  lastDrawSeconds_ =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - drawStart).count();
  // What these change comes after the drawing: the next frame shows it.
  if (scheduler_.ResumeEndOfFrame(clock_.frameCount)) shownChanged_ = true;
  if (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) shownChanged_ = true;
  RunDestroys();
}

HttpClient& Engine::http() {
  if (!http_) http_ = CreateHttpClient();
  return *http_;
}

void Engine::SetHttpClient(std::unique_ptr<HttpClient> client) {
  http_ = std::move(client);
}

bool Engine::NeedsFrame() const {
  if (shownChanged_ || (http_ && http_->ActiveCount() > 0) || scheduler_.HasFrameWaits() ||
      tweens_.ActiveCount() > 0 || scenes_.HasPending() || !destroyQueue_.empty())
    return true;
  // Components of hidden panels wait to start until they are shown; only those that can start
  // now need a frame.
  if (std::any_of(pendingStart_.begin(), pendingStart_.end(),
                  [](Component* c) { return !c->destroyed_ && c->isActiveAndEnabled(); }))
    return true;
  if (std::any_of(services_.begin(), services_.end(), [](FrameService* s) { return s->Busy(); }))
    return true;
  return std::any_of(updating_.begin(), updating_.end(), [](Component* c) {
    return !c->destroyed_ && c->isActiveAndEnabled() && c->Animating();
  });
}

double Engine::SecondsToNextWake() const {
  double due = scheduler_.NextTimedWake();
  if (due < 0) return -1;
  double gameSeconds = std::max(0.0, due - clock_.time);
  // Game seconds become real ones: a wait due at 12 with the clock at 10 and timeScale 0.5 is 4
  // real seconds away. At timeScale 0 game time stands still and no wait comes due, hence -1.
  return clock_.timeScale > 0 ? gameSeconds / clock_.timeScale : -1;
}

void Engine::Register(Component& c) {
  // While a scene or template is being built, waking is put off until EndConstruction, so Awake
  // sees the finished tree. A component on a hidden object is left alone here; WakeTree registers
  // it again once the object is shown.
  if (constructionDepth_ > 0) {
    pendingAwake_.push_back(&c);
  } else if (c.gameObject().activeInHierarchy()) {
    Awake(c);
  }
}

void Engine::Awake(Component& c) {
  // Set before the hook runs, so that showing the object from inside Awake cannot wake the
  // component twice.
  c.awoken_ = true;
  pendingStart_.push_back(&c);
  Guarded([&] { c.Awake(); });
}

void Engine::EndConstruction() {
  assert(constructionDepth_ > 0);
  // Constructions nest; only the outermost end wakes what was gathered.
  if (--constructionDepth_ > 0) return;
  std::vector<Component*> waking;
  waking.swap(pendingAwake_);
  for (Component* c : waking)
    if (!c->destroyed_ && !c->awoken_ && c->gameObject().activeInHierarchy()) Awake(*c);
}

void Engine::WakeTree(GameObject& object) {
  object.ForEachInTree([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
      if (!c->awoken_ && !c->destroyed_) Register(*c);
  });
}

void Engine::RunStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Component*> batch;
  // Start may add components, which changes pendingStart_; the loop runs over its own batch.
  batch.swap(pendingStart_);
  std::vector<Component*> waiting;
  bool added = false;
  for (Component* c : batch) {
    if (c->destroyed_) continue;
    if (!c->isActiveAndEnabled()) {
      waiting.push_back(c);
      continue;
    }
    c->started_ = true;
    // Listed before Start is called, so a component whose Start throws still gets its updates.
    updating_.push_back(c);
    added = true;
    Guarded([&] { c->Start(); });
  }
  // Components made during these Starts wait for the next frame, after the ones still waiting.
  waiting.insert(waiting.end(), pendingStart_.begin(), pendingStart_.end());
  pendingStart_.swap(waiting);
  if (added)
    std::stable_sort(updating_.begin(), updating_.end(), [](Component* a, Component* b) {
      return a->ExecutionOrder() < b->ExecutionOrder();
    });
}

void Engine::RunUpdates() {
  for (std::size_t i = 0; i < updating_.size(); ++i) {
    Component* c = updating_[i];
    // Checked at each turn: a component hidden or disabled by an earlier Update is skipped in this
    // same frame.
    if (!c->destroyed_ && c->isActiveAndEnabled()) Guarded([&] { c->Update(); });
  }
}

void Engine::Destroy(GameObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.push_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.destroyed_) return;
  componentDestroyQueue_.push_back(&component);
}

void Engine::Unregister(std::vector<Component*>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return c->destroyed_; }),
             list.end());
}

void Engine::DestroyNow(GameObject& object) {
  std::vector<GameObject*> tree;
  object.ForEachInTree([&](GameObject& o) { tree.push_back(&o); });
  for (GameObject* o : tree) {
    o->destroyPending_ = true;
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      // Marked before OnDestroy, so lookups made from the hook no longer find the component. One
      // that never woke gets no OnDestroy.
      c->destroyed_ = true;
      if (c->awoken_) Guarded([&] { c->OnDestroy(); });
      scheduler_.StopAll(*c);
      scheduler_.CancelInvoke(*c, "");
    }
  }
  Unregister(updating_);
  Unregister(pendingStart_);
  Unregister(pendingAwake_);
  // Queued destroys of objects inside this tree are now moot.
  destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                     [&](GameObject* g) {
                                       return std::find(tree.begin(), tree.end(), g) != tree.end();
                                     }),
                      destroyQueue_.end());
  componentDestroyQueue_.erase(
      std::remove_if(componentDestroyQueue_.begin(), componentDestroyQueue_.end(),
                     [&](Component* c) {
                       return std::find(tree.begin(), tree.end(), c->owner_) != tree.end();
                     }),
      componentDestroyQueue_.end());

  // Takes the object out of its parent or scene, and frees it with its whole subtree when this
  // function returns. The lists and queues above must be rid of the tree by then.
  std::unique_ptr<GameObject> owned;
  if (GameObject* p = object.parent_) {
    auto& siblings = p->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](auto& s) { return s.get() == &object; });
    if (it != siblings.end()) {
      owned = std::move(*it);
      siblings.erase(it);
    }
  } else if (object.scene_) {
    owned = object.scene_->Release(object);
  }
}

void Engine::RunDestroys() {
  // OnDestroy may queue further destroys, so this goes on until both queues are empty. Components
  // go first, while their owners still exist.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    if (!componentDestroyQueue_.empty()) {
      Component* c = componentDestroyQueue_.back();
      componentDestroyQueue_.pop_back();
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->awoken_) Guarded([&] { c->OnDestroy(); });
      scheduler_.StopAll(*c);
      scheduler_.CancelInvoke(*c, "");
      Unregister(updating_);
      Unregister(pendingStart_);
      Unregister(pendingAwake_);
      auto& list = c->owner_->components_;
      auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
      if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
      }
      continue;
    }
    GameObject* o = destroyQueue_.front();
    destroyQueue_.erase(destroyQueue_.begin());
    DestroyNow(*o);
  }
}

}  // namespace camins
