// Saving and loading the progress record of 40 modules (22 quiz points each), as the game does
// on leaving a map and at start-up. The flushes to disk are reported apart: they are the disk's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/files/PosixFileWriter.h"
#include "state/SaveFile.h"

namespace {

using camins::PlayerData;
using camins::PlayerDataForSerialization;
using camins::SaveFile;

constexpr std::int32_t kModules = 40;
constexpr std::int32_t kQuizPoints = 22;

PlayerData FortyModules() {
  PlayerData d;
  d.playerPoint = std::vector<std::int32_t>(kModules);
  d.nCorrectAnswers = std::vector<std::vector<std::int32_t>>(kModules);
  d.haveProgress = std::vector<bool>(kModules);
  for (std::int32_t m = 0; m < kModules; ++m) {
    (*d.playerPoint)[m] = m % kQuizPoints;
    (*d.haveProgress)[m] = m % 3 != 0;
    for (std::int32_t p = 0; p < kQuizPoints; ++p) (*d.nCorrectAnswers)[m].push_back((m + p) % 7);
  }
  d.tutorialsEnd = std::vector<bool>{true, false, true};
  return d;
}

// The real writer, with the time spent in the two flushes to disk taken out of the benchmark's
// clock (they stay in the save, so that the rename after them costs what it costs in the game)
// and added up on their own.
class FlushTimingFileWriter : public camins::PosixFileWriter {
 public:
  explicit FlushTimingFileWriter(benchmark::State& state) : state_(state) {}
  void Sync() override {
    Timed([this] { PosixFileWriter::Sync(); });
  }
  void SyncFolderOf(const std::string& path) noexcept override {
    Timed([&] { PosixFileWriter::SyncFolderOf(path); });
  }
  double TakeFlushSeconds() { return std::exchange(flushSeconds_, 0.0); }

 private:
  template <class F>
  void Timed(F flush) {
    state_.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    flush();
    flushSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state_.ResumeTiming();
  }
  benchmark::State& state_;
  double flushSeconds_ = 0.0;
};

// A scratch folder on the disk the benchmark runs from (not a memory file system), so that the
// flush figure is a real one.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::current_path() / "savefile-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : ".";
  }
  ~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File() const { return path_ + "/data.sav"; }

 private:
  std::string path_;
};

void BM_Encode(benchmark::State& state) {
  const PlayerData data = FortyModules();
  for (auto _ : state) benchmark::DoNotOptimize(SaveFile::Encode(PlayerDataForSerialization(data)));
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
  const auto bytes = SaveFile::Encode(PlayerDataForSerialization(FortyModules()));
  state.counters["bytes"] = static_cast<double>(bytes.size());
  for (auto _ : state) {
    PlayerData loaded;
    loaded.set(SaveFile::Decode(bytes), kModules, kQuizPoints);
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_Decode);

// Encode, write the temporary file, rename it over the save file: the save without its flushes.
// Arg 1 replaces the previous file, as every save but the first does; Arg 0 removes it first
// (off the clock), which shows what the file system spends on releasing the old file's blocks.
void BM_Save(benchmark::State& state) {
  const bool replace = state.range(0) != 0;
  BenchDir dir;
  FlushTimingFileWriter writer(state);
  SaveFile file(writer);
  const PlayerData data = FortyModules();
  double flushSeconds = 0.0;
  for (auto _ : state) {
    if (!replace) {
      state.PauseTiming();
      std::filesystem::remove(dir.File());
      state.ResumeTiming();
    }
    if (!file.Serialize(dir.File(), data)) state.SkipWithError("save failed");
    flushSeconds += writer.TakeFlushSeconds();
  }
  state.counters["flush_us"] =
      benchmark::Counter(flushSeconds * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Save)->ArgName("replace")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Read the file, decode it, fill the record.
void BM_Load(benchmark::State& state) {
  BenchDir dir;
  SaveFile file;
  if (!file.Serialize(dir.File(), FortyModules())) state.SkipWithError("save failed");
  for (auto _ : state) {
    PlayerData loaded;
    if (!file.DeserealizeDATA(dir.File(), loaded, kModules, kQuizPoints))
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

}  // namespace
