// From the end of a module's download to its content being ready: ParseVestroJson on the largest
// sample module, as the game master runs it.
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/files/Files.h"
#include "state/GameMaster.h"

namespace {

using namespace camins;

void BM_DownloadToLoaded(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  Engine engine;
  std::string largest;
  for (const char* m : {"cicle-inicial", "cicle-mitja", "cicle-superior"}) {
    auto text = Files::ReadAll(std::string(CAMINS_ASSETS_DIR) + "/content/" + m + "/quizes.txt");
    if (text && text->size() > largest.size()) largest = *text;
  }
  GameMaster gm;
  for (auto _ : state) benchmark::DoNotOptimize(gm.ParseVestroJson(largest));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * largest.size()));
}
BENCHMARK(BM_DownloadToLoaded)->Unit(benchmark::kMillisecond);

}  // namespace
