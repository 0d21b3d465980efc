// One frame of a scene with 1,000 updating objects and 100 running routines.
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using namespace camins;

class Spinner : public Component {
 public:
  void Update() override {
    Vector3 e = transform().localEulerAngles();
    // Scaling by the frame's time makes the turn 90 degrees a second: about 1.5 degrees in a frame
    // of 0.0166667 s.
    e.y += 90 * Time::deltaTime();
    transform().SetLocalEulerAngles(e);
  }
  // Has no end of its own: it counts, then waits for the next frame, so the routines started below
  // are still running when they are counted after the timed loop.
  Routine Tick() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  long ticks = 0;
};

void BM_Frame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  Engine engine;
  std::vector<Spinner*> spinners;
  GameObject& map = GameObject::Create("map");
  for (int i = 0; i < 1000; ++i) {
    GameObject& go = GameObject::Create("node", &map);
    spinners.push_back(&go.AddComponent<Spinner>());
  }
  for (int i = 0; i < 100; ++i) spinners[i]->StartCoroutine(spinners[i]->Tick());
  // Run before the timing starts, so that first-frame work is left out.
  engine.Frame(0.0166667f);
  for (auto _ : state) engine.Frame(0.0166667f);
  state.counters["routines"] = static_cast<double>(engine.scheduler().RunningCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
