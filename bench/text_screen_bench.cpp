// Screen-model throughput: the long game's console stream parsed by the text
// screen, in bytes per second.
#include <benchmark/benchmark.h>

#include "long_game.hpp"
#include "machine/text_screen.hpp"

namespace {

void BM_TextScreenParse(benchmark::State& state) {
  const std::string& stream = zorka::bench::long_game().stream;
  for (auto _ : state) {
    zorka::machine::TextScreen screen;
    screen.write(stream);
    benchmark::DoNotOptimize(screen.generation());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
  state.counters["stream_bytes"] = static_cast<double>(stream.size());
}
BENCHMARK(BM_TextScreenParse)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
