// One physics step of a map-sized scene: 22 marker touch areas, 6 critter triggers and the
// traveller walking through them, among 500 objects without volumes.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriggerReceiver.h"

namespace {

using namespace camins;

class Critter : public Component, public TriggerReceiver {
 public:
  // The comparison adds 1 or 0, so contact with any other tag leaves the count as it was.
  void OnTriggerStay(const std::string& tag) override { stays += tag == "Player"; }
  long stays = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
  // Declared before the engine, so that it is destroyed after it.
  Physics physics;
  Engine engine;
  GameObject& map = GameObject::Create("map");
  for (int i = 0; i < 500; ++i) GameObject::Create("decor", &map);
  for (int i = 0; i < 22; ++i) {
    GameObject& marker = GameObject::Create("QuizPointUI", &map);
    // The markers stand at x = 0, 3 and so on up to 63, along the traveller's path.
    marker.transform().SetLocalPosition({static_cast<float>(i) * 3, 0, 0});
    marker.AddComponent<BoxCollider>();
  }
  for (int i = 0; i < 6; ++i) {
    GameObject& critter = GameObject::Create("critter", &map);
    critter.transform().SetLocalPosition({static_cast<float>(i) * 10, 2, 0});
    auto& volume = critter.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {6, 6, 2};
    critter.AddComponent<Critter>();
  }
  GameObject& player = GameObject::Create("player");
  player.SetTag("Player");
  player.AddComponent<BoxCollider>();
  float x = 0;
  for (auto _ : state) {
    // The traveller moves 0.1 a step and starts again from 0 once past 66, three units beyond the
    // last marker, so a crossing takes about 660 steps.
    x = x > 66 ? 0 : x + 0.1f;
    player.transform().SetPosition({x, 1, 0});
    // Stepped directly, without engine.Frame, so the rest of a frame's work is not measured; the
    // traveller's move above is.
    physics.Step();
  }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
