// Screen-model throughput: the long game's console stream parsed by the text
// screen, in bytes per second, beside a plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "long_game.hpp"
#include "machine/text_screen.hpp"

namespace {

void BM_TextScreenParse(benchmark::State& state) {
  const std::string& stream = zorka::bench::long_game().stream;
  for (auto _ : state) {
    zorka::machine::TextScreen screen;
    // One write larger than the screen keeps unread: every byte is parsed.
    screen.write(stream);
    benchmark::DoNotOptimize(screen.generation());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
  state.counters["stream_bytes"] = static_cast<double>(stream.size());
}
BENCHMARK(BM_TextScreenParse)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The baseline: the same stream copied with memcpy.
void BM_StreamMemcpy(benchmark::State& state) {
  const std::string& stream = zorka::bench::long_game().stream;
  std::vector<char> copy(stream.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), stream.data(), stream.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_StreamMemcpy)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
