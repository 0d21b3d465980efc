// Splitting and mapping a module's content as the game does when a download ends, on a 1 MiB
// server answer; reported as bytes per second.
#include <benchmark/benchmark.h>

#include "state/ContentPacker.h"
#include "state/ContentSplitter.h"

namespace {

using namespace camins;

// 22 quizzes of Catalan school questions, grown until the server answer reaches 1 MiB.
std::string ServerAnswer(std::size_t size) {
  Quizes content;
  content.quizes.resize(22);
  for (int k = 0; k < 22; ++k) {
    content.quizes[k] = {"Quiz " + std::to_string(k), "", "3r", k % 5, 0, 8, {}};
  }
  std::string text;
  for (int n = 0; text.size() < size; ++n) {
    Quiz& quiz = content.quizes[n % 22];
    quiz.questions.push_back(
        {"Quants costats té un hexàgon? Pensa-hi bé abans de respondre (" + std::to_string(n) + ")",
         n % 3 ? "" : "http://127.0.0.1:8765/img/hexagon-" + std::to_string(n) + ".png",
         n % 4 ? "" : "http://127.0.0.1:8765/so/pregunta-" + std::to_string(n) + ".mp3",
         4,
         0,
         n % 2 ? 0 : 30,
         {{"Sis", 1, ""}, {"Cinc", 0, ""}, {"Vuit", 0, ""}, {"Quatre, com el quadrat", 0, ""}}});
    // Packing every few hundred questions keeps the set-up short.
    if (n % 220 == 219) text = ContentPacker::Pack(content);
  }
  return text;
}

void BM_SplitServerAnswer(benchmark::State& state) {
  const std::string text = ServerAnswer(std::size_t{1} << 20);
  for (auto _ : state) {
    MapResult<SplitContent> r = ContentSplitter::Split(text);
    if (!r) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["answer_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SplitServerAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
